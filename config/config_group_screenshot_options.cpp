// 3D screenshots and web export (group key "Param3DScreenShotOptions";
// section "Options", the value named after the field).

#include "config/config_groups.h"

namespace tv {

// Built once as a function-local static on the first call, so every later call returns the same
// table by reference.
const GroupTable<t_configParam3DScreenShotOptions>& Param3DScreenShotOptionsTable() {
    using S = t_configParam3DScreenShotOptions;
    // Of the background bytes only R and B have explicit defaults, 250 and 200, while G passes
    // none. The WebNotes default holds literal CR LF pairs and HTML tags, stored as one string.
    // ImageWidth and ImageHeight default to 150 and 200, SetScreenshotSize to true, and
    // JpegQuality to 80.
    static const GroupTable<S> table{
        "Param3DScreenShotOptions",
        {
            IntValue(&S::ScreenShotMode, "Options", "ScreenShotMode"),
            IntValue(&S::AnimationDuration, "Options", "AnimationDuration", 2000),
            RealValue(&S::RotationStepDegree, "Options", "RotationStepDegree", 5.0f),
            IntValue(&S::NbFramesPerViewPointSwitch, "Options", "NbFramesPerViewPointSwitch", 10),
            BoolValue(&S::ExportJPG, "Options", "ExportJPG"),
            BoolValue(&S::ExportGIF, "Options", "ExportGIF"),
            BoolValue(&S::ExportAnimatedGIF, "Options", "ExportAnimatedGIF", true),
            BoolValue(&S::ExportWeb, "Options", "ExportWeb"),
            StringValue(&S::ScreenshotsPath, "Options", "ScreenshotsPath"),
            ByteValue(&S::BackgroundColorR, "Options", "BackgroundColorR", std::uint8_t{250}),
            ByteValue(&S::BackgroundColorG, "Options", "BackgroundColorG"),
            ByteValue(&S::BackgroundColorB, "Options", "BackgroundColorB", std::uint8_t{200}),
            BoolValue(&S::SetScreenshotSize, "Options", "SetScreenshotSize", true),
            IntValue(&S::ImageWidth, "Options", "ImageWidth", 150),
            IntValue(&S::ImageHeight, "Options", "ImageHeight", 200),
            StringValue(&S::WebProjectName, "Options", "WebProjectName"),
            StringValue(&S::WebConfigName, "Options", "WebConfigName"),
            StringValue(&S::WebLogoFilename, "Options", "WebLogoFilename"),
            StringValue(&S::WebNotes, "Options", "WebNotes",
                        "Notes:\r\n<i>Enter some information</i>\r\n<b>Using HTML code</b>"),
            IntValue(&S::JpegQuality, "Options", "JpegQuality", 80),
        }};
    return table;
}

const ConfigGroupBinding& Param3DScreenShotOptionsGroup() {
    // Ties the record's Param3DScreenShotOptions member to the table above; the name passed here
    // is the same text as the table's group key.
    static const ConfigGroupBinding binding =
        BindGroup<&t_configRecord::Param3DScreenShotOptions, &Param3DScreenShotOptionsTable>(
            "Param3DScreenShotOptions");
    return binding;
}

}  // namespace tv
