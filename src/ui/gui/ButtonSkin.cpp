/*
 * Fills a button's off, hover and on pictures from the resource module, first under a
 * group-qualified name and then under the caption alone, sizes the button to the first picture
 * found and sets its tooltip from the language file. The pictures are written through the Ref
 * accessors, so the button's setters do not resize or redraw it during loading. SkinWindowButtons
 * runs this over every captioned image button under a window.
 */
#include "ui/gui/ButtonSkin.h"

#include "app/LangText.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/ResourceModule.h"

bool BindButtonSkin(TButtonImage& button, const ResourceModule& module, const IniFile& langIni,
                    const QString& group) {
    const QString caption = button.Caption();
    // Holds a reference to the button's own picture field, so a found picture lands directly in
    // the button.
    struct Target {
        const char* suffix;
        QImage& picture;
        bool found = false;
    };
    Target hover{"_HOVER", button.PictureHoverRef()};
    Target on{"_ON", button.PictureOnRef()};
    Target off{"_OFF", button.PictureOffRef()};
    for (Target* t : {&hover, &on, &off}) {
        for (const QString& name :
             {"RES_" + group + "_" + caption + t->suffix, "RES_" + caption + t->suffix}) {
            QImage picture = module.ShownBitmap(name, button.devicePixelRatioF());
            if (!picture.isNull()) {
                t->picture = picture;
                t->found = true;
                break;
            }
        }
    }

    // An empty hint under both keys still sets an empty tooltip.
    std::string hint = LangText(langIni, (group + "_" + caption).toStdString());
    if (hint.empty()) hint = LangText(langIni, caption.toStdString());
    button.setToolTip(QString::fromStdString(hint));

    // Logical sizes: on a fine screen the pictures are the twins at twice the pixels.
    if (off.found)
        button.resize(off.picture.deviceIndependentSize().toSize());
    else if (on.found)
        button.resize(on.picture.deviceIndependentSize().toSize());
    else if (hover.found)
        button.resize(hover.picture.deviceIndependentSize().toSize());

    // A missing on or off picture is copied from the other; hover is never filled in.
    if (!on.found && off.found) on.picture = off.picture;
    if (on.found && !off.found) off.picture = on.picture;
    return hover.found || on.found || off.found;
}

void SkinWindowButtons(QWidget& window, const ResourceModule& module, const IniFile& langIni,
                       const QString& group) {
    // findChildren searches recursively. Buttons with no caption are skipped, and the returned
    // found flag is ignored.
    for (TButtonImage* button : window.findChildren<TButtonImage*>())
        if (!button->Caption().isEmpty()) BindButtonSkin(*button, module, langIni, group);
}
