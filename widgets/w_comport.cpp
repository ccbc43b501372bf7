#include "widgets/w_comport.h"

#include "link/portlist.h"
#include "model/logging.h"
#include "widgets/portscan.h"
#include "widgets/tooltips.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <utility>

namespace {

const QString PortNameKey = QStringLiteral("PortName");
constexpr int RefreshIntervalMs = 1000;

bool anyBeginsWith(const QStringList &names, const QString &prefix)
{
    for (const QString &name : names)
        if (name.startsWith(prefix, Qt::CaseSensitive))
            return true;
    return false;
}

const ToolTipRow ToolTipTable[] = {
    {"PortName", QT_TRANSLATE_NOOP("W_ComPort",
                                   "The serial port the modem is plugged into (9600 bit/s, 8N1). The port "
                                   "opened last is chosen again at the next start.")},
    {"pbOpen", QT_TRANSLATE_NOOP("W_ComPort",
                                 "Opens the port and READs the modem's whole configuration (F2); "
                                 "pressed again, closes the port.")},
    {"Open Settings", QT_TRANSLATE_NOOP("W_ComPort",
                                        "Loads a 148-byte settings file (.diz) into the window; the modem gets "
                                        "it at the next WRITE (Ctrl+O).")},
    {"Save Settings", QT_TRANSLATE_NOOP("W_ComPort",
                                        "Saves the configuration the window shows as a 148-byte settings file "
                                        "(.diz) (Ctrl+S).")},
    {"Configure Remote Device", QT_TRANSLATE_NOOP("W_ComPort", "Not available in this version.")},
};

} // namespace

W_ComPort::W_ComPort(QWidget *parent, PortSource portSource)
    : W_QWidget(parent)
    , portList(new QComboBox)
    , openButton(new QPushButton)
    , refreshTimer(new QTimer(this))
    , lister(new PortLister(portSource ? std::move(portSource) : PortSource(PortScan(&W_ComPort::systemPortNames)),
                            this))
{
    // Sized to its text, so the caption is never cut.
    auto *portLabel = new QLabel(tr("Port"));
    portLabel->setBuddy(portList);
    portList->setObjectName(PortNameKey);
    openButton->setObjectName(QStringLiteral("pbOpen"));
    auto *openSettings = new QPushButton(tr("Open Settings"));
    openSettings->setObjectName(QStringLiteral("Open Settings"));
    auto *saveSettings = new QPushButton(tr("Save Settings"));
    saveSettings->setObjectName(QStringLiteral("Save Settings"));
    auto *remoteButton = new QPushButton(tr("Configure Remote Device"));
    remoteButton->setObjectName(QStringLiteral("Configure Remote Device"));
    remoteButton->setEnabled(false);

    auto *row = new QHBoxLayout(this);
    row->setSpacing(5);
    row->setContentsMargins(0, 5, 0, 0);
    row->addWidget(portLabel);
    row->addWidget(portList);
    row->addWidget(openButton);
    row->addWidget(openSettings);
    row->addWidget(saveSettings);
    row->addWidget(remoteButton);
    // Once the layout has made the controls this panel's children.
    ToolTips::apply(this, "W_ComPort", ToolTipTable);
    portLabel->setToolTip(portList->toolTip());

    // Only the user's own picks (mouse or keyboard) emit activated().
    connect(portList, qOverload<int>(&QComboBox::activated), this, [this] { selectionTaken = true; });
    connect(lister, &PortLister::listed, this, &W_ComPort::applyPlatformPorts);

    refreshTimer->setInterval(RefreshIntervalMs);
    connect(refreshTimer, &QTimer::timeout, this, &W_ComPort::slUpdatePortName);
    refreshTimer->start();
    // A panel that is shown asks once its window has been painted (paintEvent):
    // the enumeration's thread then takes no CPU from the start-up. One that
    // is not shown asks as soon as the event loop runs.
    QMetaObject::invokeMethod(this, [this] {
        if (!isVisible())
            askFirstTime();
    }, Qt::QueuedConnection);
    // The ports named in the environment are offered while the platform's are
    // still being listed (the demo's simulator can be connected at once).
    addNewPorts(extraPortNames());
    setConnected(false);
}

W_ComPort::~W_ComPort()
{
    // Before the widgets go: no answer may arrive at a half-destroyed panel.
    delete lister;
    lister = nullptr;
}

QString W_ComPort::currentPortName() const
{
    return portList->currentText();
}

void W_ComPort::setConnected(bool on)
{
    connected = on;
    if (on)
        selectionTaken = true;
    openButton->setText(on ? tr("Disconnect") : tr("Connect"));
    // An empty list has no port to remember; keep the one remembered before.
    if (on && !currentPortName().isEmpty())
        QSettings().setValue(PortNameKey, currentPortName());
    portList->setEnabled(!on);
}

QStringList W_ComPort::systemPortNames()
{
    return PortList::systemPortNames();
}

QStringList W_ComPort::extraPortNames()
{
    return PortList::extraPortNames();
}

void W_ComPort::slUpdatePortName()
{
    firstAsked = true;
    if (lister)
        lister->request();
}

void W_ComPort::askFirstTime()
{
    if (!firstAsked)
        slUpdatePortName();
}

void W_ComPort::paintEvent(QPaintEvent *event)
{
    // After the paint: enumerating is no part of drawing the window.
    if (!firstAsked)
        QMetaObject::invokeMethod(this, &W_ComPort::askFirstTime, Qt::QueuedConnection);
    W_QWidget::paintEvent(event);
}

void W_ComPort::applyPlatformPorts(const QStringList &platform)
{
    const QStringList present = platform + extraPortNames();
    const bool first = !platformListed;
    platformListed = true;
    if (first) {
        // The platform's ports come before the extra ones listed meanwhile.
        int at = 0;
        for (const QString &name : platform) {
            if (isListed(name))
                continue;
            qCDebug(lcPanels) << "port found" << name;
            portList->insertItem(at++, name);
        }
    }
    addNewPorts(present);
    // While a port is open its name must stay selectable, so nothing goes.
    if (!connected)
        removeVanishedPorts(present);
    if (first && !connected && !selectionTaken)
        selectAsAtStart(present);
    emit sgPortsListed();
}

void W_ComPort::selectAsAtStart(const QStringList &present)
{
    if (portList->count() == 0)
        return;
    // The rules of addNewPorts, applied to every item as if all were new.
    const QString remembered = QSettings().value(PortNameKey).toString();
    const bool rememberedPresent = present.contains(remembered);
    int preferred = 0;
    for (int i = 0; i < portList->count(); ++i) {
        const QString name = portList->itemText(i);
        if (name == remembered || (!rememberedPresent && remembered.startsWith(name, Qt::CaseSensitive)))
            preferred = i;
    }
    portList->setCurrentIndex(preferred);
}

bool W_ComPort::isListed(const QString &name) const
{
    return portList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

void W_ComPort::addNewPorts(const QStringList &present)
{
    QStringList fresh;
    for (const QString &name : present)
        if (!isListed(name) && !fresh.contains(name))
            fresh << name;
    if (fresh.isEmpty())
        return;

    const QString remembered = QSettings().value(PortNameKey).toString();
    // A name that only begins the remembered one (COM1 for COM10) is another
    // modem's port; it stands in only while the remembered port is absent.
    const bool rememberedPresent = present.contains(remembered);
    int preferred = -1;
    for (const QString &name : std::as_const(fresh)) {
        qCDebug(lcPanels) << "port found" << name;
        portList->addItem(name);
        if (name == remembered || (!rememberedPresent && remembered.startsWith(name, Qt::CaseSensitive)))
            preferred = portList->count() - 1;
    }
    if (!connected && preferred >= 0)
        portList->setCurrentIndex(preferred);
}

void W_ComPort::removeVanishedPorts(const QStringList &present)
{
    for (int i = portList->count() - 1; i >= 0; --i) {
        if (!anyBeginsWith(present, portList->itemText(i))) {
            qCDebug(lcPanels) << "port gone" << portList->itemText(i);
            portList->removeItem(i);
        }
    }
}
