/*
 * Drives TButtonImage in two ways: by calling its pointer handlers directly, and by sending real
 * Qt mouse events to a shown window. Each test checks three things: the state the button holds
 * (ButtonState), the picture index it draws (DrawnState), and the order of the signals it raises.
 * One table of cases covers toggle and push (BounceUp) buttons, both enabled and disabled.
 * Separate tests cover disabling on click, the state setter, resizing by the picture setters, and
 * a release off the button.
 */
#include "ui/gui/ButtonImage.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace {

// A plain grey picture; only its size matters to the button.
QImage picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(Qt::gray);
    return img;
}

// Runs a sequence of pointer events ("enter", "leave", "press", "release", "dblclick") and
// records the events the button raised.
struct Recorder {
    // Each signal appends one word, so a case can compare the whole order of emissions with its
    // expected list.
    explicit Recorder(TButtonImage& b) : button(b) {
        QObject::connect(&b, &TButtonImage::OnClick, [this] { events.push_back("click"); });
        QObject::connect(&b, &TButtonImage::OnMouseDown, [this] { events.push_back("down"); });
        QObject::connect(&b, &TButtonImage::OnMouseUp, [this] { events.push_back("up"); });
        QObject::connect(&b, &TButtonImage::OnMouseEnter, [this] { events.push_back("enter"); });
        QObject::connect(&b, &TButtonImage::OnMouseLeave, [this] { events.push_back("leave"); });
    }
    // Each step calls the button's handler directly, with no Qt event and no window; a word that
    // matches no step is ignored.
    void run(const std::vector<std::string>& steps) {
        for (const auto& s : steps) {
            if (s == "enter") button.PointerEnter();
            if (s == "leave") button.PointerLeave();
            if (s == "press") button.LeftPress();
            if (s == "release") button.LeftRelease();
            if (s == "dblclick") button.LeftDoubleClick();
        }
    }
    TButtonImage& button;
    std::vector<std::string> events;
};

// push becomes BounceUp; buttonState and drawnState are expected after the steps, with drawnState
// 0, 1 and 2 paired in the cases with off, hover and on.
struct Case {
    const char* name;
    bool push;
    bool enabled;
    std::vector<std::string> steps;
    bool buttonState;
    int drawnState;
    std::vector<std::string> events;
};

TEST(ButtonImage, StateMachine) {
    using V = std::vector<std::string>;
    // In the double-click case, dblclick raises no "down", and the release after it clicks again
    // without turning the toggle back off.
    const Case cases[] = {
        {"toggle hover", false, true, V{"enter"}, false, 1, V{"enter"}},
        {"toggle press shows on", false, true, V{"enter", "press"}, false, 2, V{"enter", "down"}},
        {"toggle click turns on", false, true, V{"enter", "press", "release"}, true, 2,
         V{"enter", "down", "up", "click"}},
        {"toggle on stays on after leave", false, true, V{"enter", "press", "release", "leave"},
         true, 2, V{"enter", "down", "up", "click", "leave"}},
        {"toggle on pressed shows hover", false, true,
         V{"enter", "press", "release", "leave", "enter", "press"}, true, 1,
         V{"enter", "down", "up", "click", "leave", "enter", "down"}},
        {"toggle second click turns off, drawn hover", false, true,
         V{"enter", "press", "release", "press", "release"}, false, 1,
         V{"enter", "down", "up", "click", "down", "up", "click"}},
        {"push press", true, true, V{"enter", "press"}, true, 2, V{"enter", "down"}},
        {"push click", true, true, V{"enter", "press", "release"}, false, 1,
         V{"enter", "down", "up", "click"}},
        {"push released elsewhere stays pressed, drawn off", true, true,
         V{"enter", "press", "leave"}, true, 0, V{"enter", "down", "leave"}},
        {"disabled: only the press is reported", true, false,
         V{"enter", "press", "release", "leave"}, false, 0, V{"down"}},
        {"double click on a toggle: two clicks, one toggle", false, true,
         V{"enter", "press", "release", "dblclick", "release"}, true, 2,
         V{"enter", "down", "up", "click", "up", "click"}},
    };
    // A fresh button per case, so no state carries over; BounceUp and the enabled flag are set
    // before any step runs.
    for (const Case& c : cases) {
        TButtonImage button;
        button.BounceUp = c.push;
        button.SetEnabled(c.enabled);
        Recorder rec(button);
        rec.run(c.steps);
        EXPECT_EQ(button.ButtonState(), c.buttonState) << c.name;
        EXPECT_EQ(button.DrawnState(), c.drawnState) << c.name;
        EXPECT_EQ(rec.events, c.events) << c.name;
    }
}

// The handler reads Enabled() while OnClick is being emitted, so a false value shows the button
// was disabled before the signal. The initial true makes a missing emission fail.
TEST(ButtonImage, EnabledFalseOnClickDisablesBeforeTheClick) {
    TButtonImage button;
    button.BounceUp = true;
    button.EnabledFalseOnClick = true;
    bool enabledDuringClick = true;
    QObject::connect(&button, &TButtonImage::OnClick,
                     [&] { enabledDuringClick = button.Enabled(); });
    Recorder rec(button);
    rec.run({"enter", "press", "release"});
    EXPECT_FALSE(button.Enabled());
    EXPECT_FALSE(enabledDuringClick);
    EXPECT_EQ(rec.events.back(), "click");
}

// For a push button SetButtonState(true) leaves the state false; a toggle takes it and redraws
// with index 2 for on and 0 for off.
TEST(ButtonImage, ButtonStateSetterIgnoredForPushButtons) {
    TButtonImage push;
    push.BounceUp = true;
    push.SetButtonState(true);
    EXPECT_FALSE(push.ButtonState());

    TButtonImage toggle;
    toggle.SetButtonState(true);
    EXPECT_TRUE(toggle.ButtonState());
    EXPECT_EQ(toggle.DrawnState(), 2);
    toggle.SetButtonState(false);
    EXPECT_EQ(toggle.DrawnState(), 0);
}

// The default size is 200x17. Each non-empty picture resizes the button to that picture, whichever
// setter is used, and the last one wins.
TEST(ButtonImage, PictureSettersResizeToThePicture) {
    TButtonImage button;
    EXPECT_EQ(button.size(), QSize(200, 17));
    button.SetPictureHover(picture(30, 20));
    EXPECT_EQ(button.size(), QSize(30, 20));
    button.SetPictureOff(picture(40, 10));
    EXPECT_EQ(button.size(), QSize(40, 10));
    button.SetPictureOn(QImage());
    EXPECT_EQ(button.size(), QSize(40, 10)); // an empty picture keeps the size
}

// Real mouse events through Qt: the button does not hold the pointer, so a release off
// the button is not a click.
TEST(ButtonImage, RealMouseEventsReleasedOffTheButtonGiveNoClick) {
    // The window has to be exposed before QTest mouse events reach the child button.
    QWidget window;
    window.resize(200, 100);
    auto* button = new TButtonImage(&window);
    button->SetPictureOff(picture(50, 40));
    button->BounceUp = true;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &TButtonImage::OnClick);
    QSignalSpy ups(button, &TButtonImage::OnMouseUp);

    // Moving first lets the button see the pointer enter before the click at the same point.
    QTest::mouseMove(button, QPoint(10, 10));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);

    // The press is inside, but the release is at x 120, beyond the 50-pixel-wide button. It raises
    // neither OnMouseUp nor OnClick, so both counts stay at 1 from the first click.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(button, QPoint(120, 10));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(120, 10));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(ups.count(), 1);
    EXPECT_TRUE(button->ButtonState()); // a push button stays in until released over it
}

} // namespace
