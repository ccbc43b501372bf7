#ifndef TESTS_APPUNDERTEST_H
#define TESTS_APPUNDERTEST_H

#include "app/startup.h"

#include <QByteArray>
#include <QList>
#include <QString>

class MainWindow;
class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QProgressBar;
class QPushButton;
class QWidget;

// The configurator as the program starts it (createAppObjects), with one extra
// port offered through DIZ_EXTRA_PORTS, driven through its controls.
class AppUnderTest
{
public:
    explicit AppUnderTest(const QString &extraPort);
    ~AppUnderTest();

    AppUnderTest(const AppUnderTest &) = delete;
    AppUnderTest &operator=(const AppUnderTest &) = delete;

    MainWindow *window() const { return app.window; }
    const AppObjects &objects() const { return app; }

    template <typename T>
    T *control(const QString &name) const;

    // Picks the port in the port list with the keyboard and presses Connect.
    // Returns whether the port list offered it and the button now reads "Disconnect".
    bool connectTo(const QString &port);
    // Connects to `port` and waits for the READ connecting makes; true if it ended complete.
    bool connectAndRead(const QString &port, int timeoutMs);
    // Clicks the push button with that object name (READ, WRITE, DEFAULT, pbOpen...).
    void press(const QString &name);
    // Presses READ or WRITE and waits until the progress bar is back at 100.
    bool runSequence(const QString &command, int timeoutMs);
    // Waits until the sequence under way (the READ a connect starts, or one
    // pressed) has ended; true if it ended complete (the bar reads 100).
    bool waitForSequence(int timeoutMs);
    // Waits until it has ended, however it ended.
    bool waitForSequenceEnd(int timeoutMs);
    // What the status bar says.
    QString statusText() const;
    // The sequence progress bar (not the "Distance %" gauge).
    QProgressBar *progress() const;
    QAbstractButton *button(const QString &name) const;
    // The test panel's TEST/STOP button, the one checkable push button there.
    QPushButton *testButton() const;
    // Ticks the test panel's first rows, one per address, and types the addresses in.
    void pollAddresses(const QList<int> &addresses);

    // The configuration model as a settings file holds it: device-settings
    // block and the four radio blocks, 148 bytes.
    QByteArray model() const;

private:
    AppObjects app;
};

// Selects the item with that text using the arrow keys; false if there is none.
bool chooseItem(QComboBox *box, const QString &text);
// Replaces a spin box's text as typed, and confirms with Enter.
void typeNumber(QWidget *spinBox, int value);
// Moves a slider or dial with the keyboard: to its minimum, then up step by step.
bool stepTo(QAbstractSlider *slider, int value);

#include "control/mainwindow.h"

template <typename T>
T *AppUnderTest::control(const QString &name) const
{
    return app.window->findChild<T *>(name);
}

#endif // TESTS_APPUNDERTEST_H
