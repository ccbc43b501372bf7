#include "widgets/w_comport.h"

#include "link/portlist.h"
#include "model/logging.h"
#include "widgets/portscan.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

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

} // namespace

W_ComPort::W_ComPort(QWidget *parent, PortSource portSource)
    : W_QWidget(parent)
    , platformPorts(portSource ? std::move(portSource) : PortSource(PortScan(&W_ComPort::systemPortNames)))
    , portList(new QComboBox)
    , openButton(new QPushButton)
    , refreshTimer(new QTimer(this))
{
    auto *portLabel = new QLabel(QStringLiteral("Port"));
    portLabel->setMaximumWidth(30);
    portList->setObjectName(PortNameKey);
    openButton->setObjectName(QStringLiteral("pbOpen"));
    auto *openSettings = new QPushButton(QStringLiteral("Open Settings"));
    openSettings->setObjectName(QStringLiteral("Open Settings"));
    auto *saveSettings = new QPushButton(QStringLiteral("Save Settings"));
    saveSettings->setObjectName(QStringLiteral("Save Settings"));
    auto *remoteButton = new QPushButton(QStringLiteral("Configure Remote Device"));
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

    refreshTimer->setInterval(RefreshIntervalMs);
    connect(refreshTimer, &QTimer::timeout, this, &W_ComPort::slUpdatePortName);
    refreshTimer->start();
    slUpdatePortName();
    setConnected(false);
}

QString W_ComPort::currentPortName() const
{
    return portList->currentText();
}

void W_ComPort::setConnected(bool on)
{
    connected = on;
    openButton->setText(on ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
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

QStringList W_ComPort::presentPorts() const
{
    return platformPorts() + extraPortNames();
}

void W_ComPort::slUpdatePortName()
{
    const QStringList present = presentPorts();
    addNewPorts(present);
    // While a port is open its name must stay selectable, so nothing goes.
    if (!connected)
        removeVanishedPorts(present);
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
    for (const QString &name : qAsConst(fresh)) {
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
