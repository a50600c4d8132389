/*
 * Turns typed text into a placed element: the window takes the text and a font family, and OK
 * renders the text black on a white 512 x 512 picture at the largest size that fits, makes a mask
 * texture from it and adds it as a new element, then closes. The font list shows each family in
 * its own face through FontItemDelegate, and choosing a family previews it in the edit box.
 */
#include "elements/gui/NapisEditor.h"

#include "app/LangText.h"
#include "photo/Bitmap24Image.h"
#include "render/gui/GLFuncs.h"
#include "state/EditorState.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/ResourceModule.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Each font of the list shown in its own face; an item is as high as "!!" in it.
class FontItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QFont itemFont(const QModelIndex& index) {
        // The item's text is the family name, shown at 15 points.
        QFont font(index.data().toString());
        font.setPointSize(15);
        return font;
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics metrics(itemFont(index));
        // Width comes from the view; only the height follows the font.
        return {option.rect.width(), metrics.height()}; // the height of "!!": one line
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect,
                          option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(itemFont(index));
        // Text starts 10 pixels in from the left, over the highlight or base colour filled above.
        painter->drawText(option.rect.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          index.data().toString());
    }
};

QFont napisFont(const QString& family, int size) {
    QFont font(family);
    font.setPointSize(size);
    // Style and weight are forced to normal so each family is drawn upright at normal weight.
    font.setStyle(QFont::StyleNormal);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

QImage RenderNapis(const QString& text, const QString& family, TextExtent& extent, int side,
                   int* fontSize) {
    QImage picture(side, side, QImage::Format_RGB888);
    picture.fill(Qt::white);
    auto measure = [&](int size) {
        // Measured against the picture, so its resolution, not the screen's, sets the sizes.
        const QFontMetrics metrics(napisFont(family, size), &picture);
        return TextExtent{metrics.horizontalAdvance(text), metrics.height()};
    };
    // FitFontSize picks the size from measure and side; the extent is measured again at that size
    // for centring and for the caller.
    const int size = FitFontSize(measure, side);
    if (fontSize) *fontSize = size;
    extent = measure(size);
    QPainter painter(&picture);
    painter.setFont(napisFont(family, size));
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font(), &picture);
    // The text's cell, not its ink, is centred: its top-left corner goes here.
    const int x = side / 2 - extent.Width / 2, y = side / 2 - extent.Height / 2;
    // Example: side 512 and an extent of 300 x 80 put the cell's top-left at (106, 216); the
    // baseline goes ascent pixels below that.
    painter.drawText(x, y + metrics.ascent(), text);
    return picture;
}

TNapisEditor::TNapisEditor(EditorState& state, const IniFile& langIni,
                           const ResourceModule& resources)
    : ToolWindow(state, langIni, resources, QString::fromStdString(LangText(langIni, "OknoNapis")),
                 400, 160) {
    Image1 = addImage(0, 0, 400, 160);
    Image1->setPixmap(QPixmap::fromImage(
        resources_.ShownBitmap(QStringLiteral("NAPIS_BACK"), devicePixelRatioF())));

    QFont editFont(QStringLiteral("MS Sans Serif"));
    editFont.setPixelSize(19);
    Edit1 = new QLineEdit(QStringLiteral("abc"), this);
    Edit1->setGeometry(8, 24, 385, 32);
    // At most 30 characters; the editor opens with abc.
    Edit1->setMaxLength(30);
    Edit1->setFont(editFont);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setGeometry(136, 100, 249, 32);
    ComboBox1->setFont(editFont);
    const QStringList families = FontFamilyChoices(QFontDatabase::families());
    ComboBox1->addItems(families);
    ComboBox1->setItemDelegate(new FontItemDelegate(ComboBox1));
    // The list opens on the family DefaultFontIndex finds for the system's general font.
    ComboBox1->setCurrentIndex(
        DefaultFontIndex(families, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()));

    ButtonImage1 = addButton(9, 99, 38, 35, "OK");
    ButtonImage2 = addButton(47, 99, 58, 38, "CANCEL");
    skinButtons(QStringLiteral("NAPIS"));
    connect(ButtonImage1, &TButtonImage::OnClick, this, &TNapisEditor::ButtonImage1Click);
    connect(ButtonImage2, &TButtonImage::OnClick, this, &ToolWindow::CloseWindow);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TNapisEditor::ComboBox1Change);
    dragWindowBy(Image1);
}

void TNapisEditor::ComboBox1Change() {
    QFont font = Edit1->font();
    // Only the family changes; the edit keeps its 19-pixel size.
    font.setFamily(ComboBox1->currentText());
    Edit1->setFont(font);
}

void TNapisEditor::ButtonImage1Click() {
    // With no text OK does nothing and the window stays open.
    if (Edit1->text().isEmpty()) return;
    // A space each side pads the rendered cell; TextString keeps the text unpadded.
    const QString s = QLatin1Char(' ') + Edit1->text() + QLatin1Char(' ');
    TextExtent extent;
    auto art = std::make_shared<ElementArt>();
    art->Text = true;
    art->TextString = Edit1->text();
    art->Font = ComboBox1->currentText();
    art->Picture = RenderNapis(s, art->Font, extent, 512, &art->FontSize)
                       .convertToFormat(QImage::Format_ARGB32);
    MakeGLCurrent();
    const uint32_t texture = MaskTextureFromBitmap(Bitmap24FromImage(art->Picture), true);
    const SurfaceSize panel = GLSurfaceSize();
    // The one texture fills both texture slots, the picture index is -1, the size is the padded
    // text's extent and the big size the 512 picture.
    TPlacedElement& e =
        AddElement(state_, texture, texture, -1, float(extent.Width), float(extent.Height), 512,
                   512, panel.Width, panel.Height, std::move(art));
    // The element is given this texture in OwnTextures, while catalogue textures stay with their
    // picture record.
    e.OwnTextures = HoldTextures({texture});
    FitNewElement(state_, e, panel.Width, panel.Height);
    CloseWindow();
}
