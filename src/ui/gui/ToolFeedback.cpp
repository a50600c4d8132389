#include "ui/gui/ToolFeedback.h"

#include "app/LangText.h"
#include "elements/ElementGeometry.h"
#include "render/gui/GLPanel.h"
#include "retouch/NoEffectHints.h"
#include "state/EditorState.h"
#include "ui/gui/MainEditor.h"
#include "view/ViewTransform.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Long enough to read two lines, short enough not to linger over the next action.
constexpr int HintMs = 6000;

QLabel* makeValue(QWidget* parent, QRect place, int pixelSize) {
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    // The house's orange, as the panel titles and the how-to numbers.
    label->setStyleSheet(QStringLiteral("color: #ff9a1e; background: transparent;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents); // the slider under it keeps its drags
    label->hide();
    return label;
}

int percent(float value) {
    return int(std::lround(std::clamp(value, 0.0f, 1.0f) * 100.0f));
}

} // namespace

ToolFeedback::ToolFeedback(TMainEditor& editor, EditorState& state, const IniFile& langIni)
    : QObject(&editor), editor_(editor), state_(state), langIni_(langIni) {
    // Right of the labels printed on the slider tracks, and of the tool panel's title.
    SizeValue = makeValue(&editor, QRect(70, 673, 66, 13), 11);
    SoftnessValue = makeValue(&editor, QRect(70, 713, 66, 13), 11);
    LevelValue = makeValue(&editor, QRect(86, 338, 40, 30), 12);
    for (QLabel* value : {SizeValue, SoftnessValue, LevelValue})
        editor.AnchorControl(value, Anchor::Column);
    // In the title bar between the name and the undo buttons, where nothing else moves.
    HintLine = new QLabel(&editor);
    HintLine->setGeometry(290, 20, 262, 56);
    HintLine->setWordWrap(true);
    HintLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = HintLine->font();
    font.setPixelSize(12);
    font.setBold(true);
    HintLine->setFont(font);
    HintLine->setStyleSheet(QStringLiteral(
        "color: #ffffff; background: rgba(0, 0, 0, 120); border-left: 3px solid #ff9a1e;"
        " padding: 2px 6px;"));
    HintLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    HintLine->hide();

    hintTimer_ = new QTimer(this);
    hintTimer_->setSingleShot(true);
    hintTimer_->setInterval(HintMs);
    connect(hintTimer_, &QTimer::timeout, HintLine, &QLabel::hide);

    if (editor.Timer1) connect(editor.Timer1, &QTimer::timeout, this, &ToolFeedback::refreshValues);
    if (editor.Panel1Window)
        connect(editor.Panel1Window, &TGLPanel::MouseDown, this, &ToolFeedback::panelPressed);
    // The editor comes back enabled when a tool window closes, a placed element among them.
    editor.installEventFilter(this);
    refreshValues();
}

QString ToolFeedback::text(std::string_view key, int value) const {
    return QString::fromStdString(LangText(langIni_, key)).arg(value);
}

void ToolFeedback::ShowHint(std::string_view key) {
    ShowHintText(QString::fromStdString(LangText(langIni_, key)));
}

void ToolFeedback::ShowHintText(const QString& hint) {
    if (hint.isEmpty()) return;
    HintLine->setText(hint);
    HintLine->show();
    HintLine->raise();
    hintTimer_->start();
}

// Values are read from the state on each frame tick: the sliders, the level drags and the
// tool slots all change them, and a label costs nothing when its text stays.
void ToolFeedback::refreshValues() {
    const bool sliders = editor_.Image3 && editor_.Image3->isVisible();
    SizeValue->setVisible(sliders);
    SoftnessValue->setVisible(sliders);
    if (sliders) {
        SizeValue->setText(text("WartoscPiksele", state_.Brush.Size()));
        SoftnessValue->setText(text("WartoscProcent", percent(state_.Brush.Softness())));
    }
    const PanelMode mode = state_.Tool.Mode();
    // A corner dragged past the others leaves no projective map: say why the picture breaks.
    const bool bent = mode == PanelMode::ElementCorner && state_.Pointer.ButtonDown() &&
                      state_.Elements.HasSelection() &&
                      !QuadConvex(state_.Elements[state_.Elements.Selected()].Corners);
    if (bent && !bentShown_) ShowHint("PodpowiedzRogiWklesle");
    bentShown_ = bent;
    const bool level = mode == PanelMode::TintLevel || mode == PanelMode::PaintLevel;
    LevelValue->setVisible(level);
    if (level)
        LevelValue->setText(text("WartoscProcent", percent(mode == PanelMode::TintLevel
                                                               ? state_.Layers.TintLevel()
                                                               : state_.Layers.PaintLevel())));
}

void ToolFeedback::panelPressed(QMouseEvent* event) {
    if (!editor_.isEnabled() || event->button() != Qt::LeftButton) return;
    const PhotoPoint at = PanelToZoomedPhoto(state_, state_.Pointer.X(), state_.Pointer.Y());
    const std::string_view key = NoEffectHint(state_, at.X, at.Y);
    if (!key.empty()) ShowHint(key);
}

bool ToolFeedback::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &editor_ && event->type() == QEvent::EnabledChange && editor_.isEnabled() &&
        (state_.Tool.ElementLayer() == 1 || state_.Tool.ElementLayer() == 3)) {
        const std::string_view key = NoEffectHint(state_, 0, 0);
        if (!key.empty()) ShowHint(key);
    }
    return QObject::eventFilter(watched, event);
}
