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

#include <algorithm>
#include <utility>

namespace {

const QString PortNameKey = QStringLiteral("PortName");
// The adapter behind the port last opened, by its USB serial number.
const QString PortSerialNumberKey = QStringLiteral("PortSerialNumber");
constexpr int RefreshIntervalMs = 1000;
// What an item holds besides its text (the port name) and its tooltip.
constexpr int SerialNumberRole = Qt::UserRole;
constexpr int SummaryRole = Qt::UserRole + 1;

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
    , portSummary(new QLabel)
    , openButton(new QPushButton)
    , refreshTimer(new QTimer(this))
    , lister(new PortLister(portSource ? std::move(portSource) : PortSource(PortScan(&PortList::systemPorts)), this))
{
    // Sized to its text, so the caption is never cut.
    auto *portLabel = new QLabel(tr("Port"));
    portLabel->setBuddy(portList);
    portList->setObjectName(PortNameKey);
    portSummary->setObjectName(QStringLiteral("portSummary"));
    portSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Shown once a listing names the chosen adapter; an empty label would
    // take room until the first listing arrives.
    portSummary->setVisible(false);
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
    row->addWidget(portSummary);
    row->addWidget(openButton);
    row->addWidget(openSettings);
    row->addWidget(saveSettings);
    row->addWidget(remoteButton);
    // Once the layout has made the controls this panel's children.
    ToolTips::apply(this, "W_ComPort", ToolTipTable);
    portLabel->setToolTip(portList->toolTip());

    // Only the user's own picks (mouse or keyboard) emit activated().
    connect(portList, qOverload<int>(&QComboBox::activated), this, [this] { selectionTaken = true; });
    connect(portList, qOverload<int>(&QComboBox::currentIndexChanged), this, &W_ComPort::showSummary);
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
    described = PortList::named(extraPortNames());
    addNewPorts(described);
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
    if (on && !currentPortName().isEmpty()) {
        QSettings settings;
        settings.setValue(PortNameKey, currentPortName());
        // A port without a serial number is remembered by its name alone.
        const QString serialNumber = portList->currentData(SerialNumberRole).toString();
        if (serialNumber.isEmpty())
            settings.remove(PortSerialNumberKey);
        else
            settings.setValue(PortSerialNumberKey, serialNumber);
    }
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

void W_ComPort::applyPlatformPorts(const PortList::Ports &platform)
{
    const PortList::Ports present = PortList::present(platform);
    const bool first = !platformListed;
    platformListed = true;
    describeChanged(present);
    if (first) {
        // The platform's ports come before the extra ones listed meanwhile.
        int at = 0;
        for (const PortList::PortInfo &port : platform) {
            if (isListed(port.name))
                continue;
            qCDebug(lcPanels) << "port found" << port.name;
            portList->insertItem(at, port.name);
            describe(at++, port);
        }
    }
    addNewPorts(present);
    // While a port is open its name must stay selectable, so nothing goes.
    if (!connected)
        removeVanishedPorts(PortList::names(present));
    if (first && !connected && !selectionTaken)
        selectAsAtStart(present);
    showSummary();
    emit sgPortsListed();
}

void W_ComPort::selectAsAtStart(const PortList::Ports &present)
{
    if (portList->count() == 0)
        return;
    // The rules of addNewPorts, applied to every item as if all were new.
    QVector<int> rows;
    for (int i = 0; i < portList->count(); ++i)
        rows << i;
    portList->setCurrentIndex(qMax(0, preferredRow(rows, present)));
}

int W_ComPort::preferredRow(const QVector<int> &rows, const PortList::Ports &present) const
{
    const QSettings settings;
    const QString serialNumber = settings.value(PortSerialNumberKey).toString();
    const auto isAdapter = [&serialNumber](const PortList::PortInfo &port) {
        return !serialNumber.isEmpty() && port.serialNumber == serialNumber;
    };
    // The remembered adapter, under whatever name it has now.
    if (std::any_of(present.cbegin(), present.cend(), isAdapter)) {
        for (int row : rows)
            if (portList->itemData(row, SerialNumberRole).toString() == serialNumber)
                return row;
        return -1;
    }
    const QString remembered = settings.value(PortNameKey).toString();
    // A name that only begins the remembered one (COM1 for COM10) is another
    // modem's port; it stands in only while the remembered port is absent.
    const bool rememberedPresent = PortList::names(present).contains(remembered);
    int preferred = -1;
    for (int row : rows) {
        const QString name = portList->itemText(row);
        if (name == remembered || (!rememberedPresent && remembered.startsWith(name, Qt::CaseSensitive)))
            preferred = row;
    }
    return preferred;
}

bool W_ComPort::isListed(const QString &name) const
{
    return portList->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

void W_ComPort::addNewPorts(const PortList::Ports &present)
{
    QVector<int> added;
    for (const PortList::PortInfo &port : present) {
        if (isListed(port.name))
            continue;
        qCDebug(lcPanels) << "port found" << port.name;
        portList->addItem(port.name);
        added << portList->count() - 1;
        describe(added.last(), port);
    }
    if (added.isEmpty() || connected)
        return;
    const int preferred = preferredRow(added, present);
    if (preferred >= 0)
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

void W_ComPort::describeChanged(const PortList::Ports &present)
{
    // The same listing as last time: every item says what it said. Most
    // refreshes end here.
    if (present == described)
        return;
    // An adapter may have been replaced under a name that stayed. A port not
    // listed yet is described as it is added.
    for (const PortList::PortInfo &port : present)
        if (!described.contains(port))
            describe(portList->findText(port.name, Qt::MatchExactly | Qt::MatchCaseSensitive), port);
    described = present;
}

void W_ComPort::describe(int row, const PortList::PortInfo &port)
{
    if (row < 0)
        return;
    portList->setItemData(row, toolTipOf(port), Qt::ToolTipRole);
    portList->setItemData(row, port.serialNumber, SerialNumberRole);
    portList->setItemData(row, port.summary(), SummaryRole);
}

QString W_ComPort::toolTipOf(const PortList::PortInfo &port) const
{
    QStringList lines{port.name};
    if (!port.description.isEmpty())
        lines << port.description;
    if (!port.manufacturer.isEmpty())
        lines << tr("Made by %1").arg(port.manufacturer);
    if (!port.usbIds().isEmpty())
        lines << tr("USB vendor:product %1").arg(port.usbIds());
    if (!port.serialNumber.isEmpty())
        lines << tr("Serial number %1").arg(port.serialNumber);
    if (lines.size() == 1)
        lines << tr("The system says nothing more of this port.");
    return lines.join(QLatin1Char('\n'));
}

void W_ComPort::showSummary()
{
    const QString summary = portList->currentData(SummaryRole).toString();
    portSummary->setText(summary);
    portSummary->setToolTip(portList->currentData(Qt::ToolTipRole).toString());
    portSummary->setVisible(!summary.isEmpty());
}
