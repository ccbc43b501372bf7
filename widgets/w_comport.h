#ifndef W_COMPORT_H
#define W_COMPORT_H

#include "link/portlist.h"
#include "widgets/w_qwidget.h"

#include <QStringList>

#include <functional>

class PortLister;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

// The port row: the list of present serial ports, the open button and the
// two settings-file buttons. It never touches a port itself; its buttons
// report their clicks by name ("pbOpen", "Open Settings", "Save Settings")
// and the owner tells it through setConnected() whether the port is open.
//
// Once a second the list follows the ports present: new ones are appended,
// vanished ones are removed unless a port is open. Each item's tooltip says
// what the platform knows of its adapter (description, manufacturer, USB
// vendor:product, serial number); a label beside the list sums up the
// current one.
//
// While no port is open a new port is made current when it is the adapter
// remembered by its serial number ("PortSerialNumber"), so that an adapter
// renumbered by a replug (ttyUSB0 come back as ttyUSB1) is found again.
// While that adapter is absent, a new port named exactly as the remembered
// "PortName" setting is made current; while no port of that name is present
// either, a new one whose name begins the remembered name.
//
// A port is present when the platform lists it or when its full device path
// is in the DIZ_EXTRA_PORTS environment variable (paths separated by
// QDir::listSeparator()), which covers pseudo-terminals and network serial
// bridges that the platform never lists.
//
// The platform is asked on a thread of its own (PortLister): the panel is
// shown, and its window stays live, however long the platform takes. A shown
// panel asks first once its window has been painted, so that the
// enumeration does not compete with the start-up for the CPU; a hidden one
// as soon as the event loop runs. Until the platform's first answer the list
// holds the DIZ_EXTRA_PORTS ports, which cost nothing to know; the
// platform's ports then go in front of them, and the current item is chosen
// as if both had been there from the start, unless the user has picked one
// or a port has been opened meanwhile.
class W_ComPort : public W_QWidget
{
    Q_OBJECT
public:
    // The ports the platform reports, in its order, with their adapters.
    // Called on the panel's port-listing thread, never on the GUI thread, one
    // call at a time; whatever it reads that others write must be guarded.
    using PortSource = std::function<PortList::Ports()>;

    // `portSource` replaces the platform's port enumeration (tests use it
    // to play the machine's ports); DIZ_EXTRA_PORTS is appended either way.
    // The platform's is asked again only when its device nodes change (PortScan).
    explicit W_ComPort(QWidget *parent = nullptr, PortSource portSource = {});
    // Waits for an enumeration in flight to end: `portSource` is not called
    // once the panel is gone.
    ~W_ComPort() override;

    QString currentPortName() const;
    bool isConnected() const { return connected; }
    // Called with every open/closed state the device link reports; "open"
    // remembers the current port for the next start.
    void setConnected(bool on);

    static QStringList systemPortNames();
    static QStringList extraPortNames();

signals:
    // The platform's answer to a refresh has been merged into the list.
    void sgPortsListed();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    // Asks for the platform's ports; the answer arrives in applyPlatformPorts.
    void slUpdatePortName();

private:
    // The first request, unless the refresh timer has made it already.
    void askFirstTime();
    void applyPlatformPorts(const PortList::Ports &platform);
    bool isListed(const QString &name) const;
    void addNewPorts(const PortList::Ports &present);
    void removeVanishedPorts(const QStringList &present);
    void selectAsAtStart(const PortList::Ports &present);
    // The row among `rows` the remembered adapter or name prefers; -1 for none.
    int preferredRow(const QVector<int> &rows, const PortList::Ports &present) const;
    // Describes again the listed ports whose adapters changed since the last listing.
    void describeChanged(const PortList::Ports &present);
    // The item's tooltip, serial number and summary, from what the platform says.
    void describe(int row, const PortList::PortInfo &port);
    QString toolTipOf(const PortList::PortInfo &port) const;
    void showSummary();

    QComboBox *portList;
    QLabel *portSummary;
    QPushButton *openButton;
    QTimer *refreshTimer;
    PortLister *lister;
    // The listing the items were last described from.
    PortList::Ports described;
    bool connected = false;
    bool platformListed = false;
    bool firstAsked = false;
    // The user picked an item or a port was opened: the choice is theirs.
    bool selectionTaken = false;
};

#endif // W_COMPORT_H
