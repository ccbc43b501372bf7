/*
 * Drives the configurator built by createAppObjects as a user would, through clicks and key
 * presses on its combo boxes, spin boxes, sliders and buttons, and waits on the exchange for a
 * sequence to end. The extra port reaches the program through DIZ_EXTRA_PORTS, set before the
 * objects are built and cleared after they are deleted. A READ or WRITE counts as complete only
 * when the exchange has stopped and the progress bar reads 100.
 */
#include "support/appundertest.h"

#include "model/configmodel.h"
#include "model/radioblocks.h"
#include "link/exchange.h"
#include "support/clicks.h"
#include "support/lookup.h"
#include "widgets/w_test.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

const char ExtraPortsVariable[] = "DIZ_EXTRA_PORTS";

} // namespace

AppUnderTest::AppUnderTest(const QString &extraPort)
{
    // This has to be set before createAppObjects, so that the port list built there offers the
    // extra port.
    qputenv(ExtraPortsVariable, extraPort.toLocal8Bit());
    app = createAppObjects();
}

AppUnderTest::~AppUnderTest()
{
    delete app.window;
    delete app.exchange;
    delete app.model;
    // Cleared last, so a later AppUnderTest starts without this one's port.
    qunsetenv(ExtraPortsVariable);
}

bool AppUnderTest::connectTo(const QString &port)
{
    if (!chooseItem(control<QComboBox>(QStringLiteral("PortName")), port))
        return false;
    press(QStringLiteral("pbOpen"));
    // Success is read from the button's caption: an open that fails leaves it unchanged.
    return button(QStringLiteral("pbOpen"))->text() == QLatin1String("Disconnect");
}

void AppUnderTest::press(const QString &name)
{
    QAbstractButton *b = button(name);
    if (b)
        QTest::mouseClick(b, Qt::LeftButton);
    else
        qWarning("no button %s", qPrintable(name));
}

bool AppUnderTest::runSequence(const QString &command, int timeoutMs)
{
    press(command);
    // The link reports 0 before it sends the first request, inside the press.
    if (progress()->value() != 0)
        return false;
    return waitForSequence(timeoutMs);
}

bool AppUnderTest::connectAndRead(const QString &port, int timeoutMs)
{
    return connectTo(port) && waitForSequence(timeoutMs);
}

bool AppUnderTest::waitForSequence(int timeoutMs)
{
    // False both on a timeout and on a sequence that ended before the bar reached 100.
    return waitForSequenceEnd(timeoutMs) && progress()->value() == 100;
}

bool AppUnderTest::waitForSequenceEnd(int timeoutMs)
{
    // qWaitFor keeps processing events while it polls, so the exchange's replies are handled
    // during the wait.
    return QTest::qWaitFor([this] { return !app.exchange->isSequenceRunning(); }, timeoutMs);
}

QString AppUnderTest::statusText() const
{
    auto *label = app.window->findChild<QLabel *>(QStringLiteral("status"));
    return label ? label->text() : QString();
}

QProgressBar *AppUnderTest::progress() const
{
    return sequenceProgress(app.window);
}

QAbstractButton *AppUnderTest::button(const QString &name) const
{
    return control<QAbstractButton>(name);
}

QPushButton *AppUnderTest::testButton() const
{
    for (QPushButton *b : app.window->findChild<W_Test *>()->findChildren<QPushButton *>())
        if (b->isCheckable())
            return b;
    return nullptr;
}

void AppUnderTest::pollAddresses(const QList<int> &addresses)
{
    auto *panel = app.window->findChild<W_Test *>();
    for (int i = 0; i < addresses.size(); ++i) {
        // For row i, the check box is clicked first and the address is then typed into the spin
        // box.
        userClick(panel->row(i)->findChild<QCheckBox *>());
        typeNumber(panel->row(i)->findChild<QSpinBox *>(), addresses.at(i));
    }
}

QByteArray AppUnderTest::model() const
{
    return app.model->image();
}

bool chooseItem(QComboBox *box, const QString &text)
{
    if (!box || box->findText(text) < 0)
        return false;
    QTest::keyClick(box, Qt::Key_Home);
    // One Down press at a time, at most count presses, stopping as soon as the text is current.
    for (int i = 0; i < box->count() && box->currentText() != text; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    return box->currentText() == text;
}

void typeNumber(QWidget *spinBox, int value)
{
    // Ctrl+A selects the whole text, so the typed digits replace it rather than add to it.
    QTest::keyClick(spinBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spinBox, QString::number(value));
    QTest::keyClick(spinBox, Qt::Key_Enter);
}

bool stepTo(QAbstractSlider *slider, int value)
{
    QTest::keyClick(slider, Qt::Key_Home);
    // Stops at the maximum or once the value reaches `value`; a step larger than one can pass it,
    // e.g. steps of 2 from 0 reach 4, not 3, and false is returned.
    for (int i = slider->minimum(); i < slider->maximum() && slider->value() < value; ++i)
        QTest::keyClick(slider, Qt::Key_Up);
    return slider->value() == value;
}
