#pragma once
// Storing and restoring the two dialog rectangles of the family's SQL file
// dialog in their window slots. The dialog itself is not part of this
// program; the form is described by its bounds, visibility and rectangles.

#include "config/config_tervane2004.h"
#include "config/screen_area.h"

struct t_SQLFileDialogRects {
    tv::ScreenRect bounds;  // the form's own bounds
    bool visible = false;
    tv::ScreenRect saveDialog;
    tv::ScreenRect openDialog;
};

class t_FormSettingsClass {
public:
    // Each rectangle from its slot ("confFormSQLFileDialogSave",
    // "confFormSQLFileDialogOpen"); a slot without placement (negative
    // width) gives the form's own bounds.
    void LoadFormSQLFileDialogSettings(const t_configTervane2004& p_config,
                                       t_SQLFileDialogRects& p_form) const;
    // Stores both rectangles with SetConfigWindow and the form's visibility.
    void SaveFormSQLFileDialogSettings(t_configTervane2004& p_config,
                                       const t_SQLFileDialogRects& p_form) const;
};
