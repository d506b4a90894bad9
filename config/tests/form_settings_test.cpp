/*
 * Checks how SQL file-dialog rectangles move between the configuration's window slots and a form.
 * Loading turns a stored slot into left, top, right and bottom, and a slot with negative width
 * leaves the form's bounds in place. Saving writes the width and height back from a rectangle.
 */
#include "config/form_settings.h"

#include <gtest/gtest.h>

#include "config/tests/config_test_environment.h"

TEST(FormSettings, SqlDialogRectanglesRoundTripAndUnplacedSlotKeepsFormBounds) {
    tv::test::ConfigSandbox box;
    auto config = box.NewConfig();
    // A width of -1 marks the save slot as never placed, so the save dialog should take the form
    // bounds {5,6,105,206} unchanged.
    config->f_config.confWindows.confFormSQLFileDialogSave.width = -1;
    config->f_config.confWindows.confFormSQLFileDialogOpen = {true, 300, 200, 20, 10, 0};
    t_SQLFileDialogRects form;
    form.bounds = {5, 6, 105, 206};
    t_FormSettingsClass settings;
    settings.LoadFormSQLFileDialogSettings(*config, form);
    EXPECT_EQ(form.saveDialog.left, 5);
    EXPECT_EQ(form.saveDialog.bottom, 206);
    EXPECT_EQ(form.openDialog.left, 10);
    EXPECT_EQ(form.openDialog.top, 20);
    // Right is left plus width and bottom is top plus height: 10+300=310 and 20+200=220.
    EXPECT_EQ(form.openDialog.right, 310);
    EXPECT_EQ(form.openDialog.bottom, 220);

    form.visible = true;
    form.saveDialog = {1, 2, 51, 82};
    settings.SaveFormSQLFileDialogSettings(*config, form);
    const t_configWindow& slot = config->f_config.confWindows.confFormSQLFileDialogSave;
    // Saving derives the size from the rectangle's corners: 51-1=50 wide and 82-2=80 high.
    EXPECT_EQ(slot.width, 50);
    EXPECT_EQ(slot.height, 80);
    EXPECT_EQ(slot.left, 1);
    EXPECT_EQ(slot.top, 2);
    EXPECT_TRUE(slot.visible);
}
