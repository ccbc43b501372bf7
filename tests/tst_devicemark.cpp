#include "widgets/devicemark.h"

#include <QGroupBox>
#include <QMap>
#include <QPointer>
#include <QSpinBox>
#include <QtTest>

#include <memory>

// The controls a name reaches, as a panel holds them at each show: also when
// controls come, go or change names after the name was first shown.
class TstDeviceMark : public QObject
{
    Q_OBJECT
public:
    enum Change {
        Nothing,
        BoxAdded,
        BoxAddedInNewPanel,
        UnnamedBoxAdded,
        BoxNamedAfterItWasAdded,
        BoxRenamedAway,
        OtherBoxRenamedToTheName,
        BoxDeleted,
        BoxMovedOut,
        GroupRetitledToTheName,
        GroupWithTheTitleNamedOtherwise,
    };
    Q_ENUM(Change)

private slots:
    void showReachesTheControlsOfTheName_data();
    void showReachesTheControlsOfTheName();
};

namespace {

const QString Name = QStringLiteral("Rate");

QSpinBox *box(QWidget *parent, const QString &name = QString())
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(0, 10);
    spin->setObjectName(name);
    return spin;
}

} // namespace

void TstDeviceMark::showReachesTheControlsOfTheName_data()
{
    QTest::addColumn<Change>("change");
    // The controls the name reaches after the change.
    QTest::addColumn<QStringList>("reached");

    QTest::newRow("nothing changed") << Nothing << QStringList{"first"};
    QTest::newRow("box added") << BoxAdded << QStringList{"first", "added"};
    QTest::newRow("box added in a new panel") << BoxAddedInNewPanel << QStringList{"first", "added"};
    QTest::newRow("unnamed box added") << UnnamedBoxAdded << QStringList{"first"};
    QTest::newRow("box named after it was added") << BoxNamedAfterItWasAdded << QStringList{"first", "added"};
    QTest::newRow("box renamed away") << BoxRenamedAway << QStringList();
    QTest::newRow("other box renamed to the name") << OtherBoxRenamedToTheName << QStringList{"first", "other"};
    QTest::newRow("box deleted") << BoxDeleted << QStringList();
    QTest::newRow("box moved out") << BoxMovedOut << QStringList();
    QTest::newRow("group retitled to the name") << GroupRetitledToTheName << QStringList{"first", "group"};
    QTest::newRow("group with the title named otherwise") << GroupWithTheTitleNamedOtherwise << QStringList{"first"};
}

void TstDeviceMark::showReachesTheControlsOfTheName()
{
    QFETCH(Change, change);
    QFETCH(QStringList, reached);

    QWidget root;
    auto *panel = new QWidget(&root);
    QMap<QString, QPointer<QWidget>> controls;
    controls["first"] = box(panel, Name);
    controls["other"] = box(panel, QStringLiteral("Other"));
    auto *group = new QGroupBox(QStringLiteral("Title"), panel);
    controls["group"] = group;
    std::unique_ptr<QWidget> movedOut;

    // Shown once before the change, so whatever the first show keeps is in play.
    QVERIFY(DeviceMark::showInt(&root, Name, 3, QStringLiteral("3")));
    QCOMPARE(static_cast<QSpinBox *>(controls["first"].data())->value(), 3);

    switch (change) {
    case Nothing:
        break;
    case BoxAdded:
        controls["added"] = box(panel, Name);
        break;
    case BoxAddedInNewPanel: {
        auto *newPanel = new QWidget(panel);
        controls["added"] = box(newPanel, Name);
        break;
    }
    case UnnamedBoxAdded:
        controls["added"] = box(panel);
        break;
    case BoxNamedAfterItWasAdded:
        controls["added"] = box(panel);
        // Shown while the box has no name yet, then named.
        DeviceMark::showInt(&root, Name, 3, QStringLiteral("3"));
        controls["added"]->setObjectName(Name);
        break;
    case BoxRenamedAway:
        controls["first"]->setObjectName(QStringLiteral("Gone"));
        break;
    case OtherBoxRenamedToTheName:
        controls["other"]->setObjectName(Name);
        break;
    case BoxDeleted:
        delete controls["first"];
        break;
    case BoxMovedOut:
        movedOut.reset(controls["first"]);
        movedOut->setParent(nullptr);
        break;
    case GroupRetitledToTheName:
        group->setTitle(Name);
        break;
    case GroupWithTheTitleNamedOtherwise:
        group->setTitle(Name);
        group->setObjectName(QStringLiteral("Group"));
        break;
    }

    // A value no box can hold marks exactly the controls the name reaches
    // (a group of no value buttons cannot hold any).
    const bool anyReached = !reached.isEmpty();
    QCOMPARE(DeviceMark::showInt(&root, Name, 20, QStringLiteral("20")), !anyReached);
    for (auto c = controls.cbegin(); c != controls.cend(); ++c) {
        if (!c.value())
            continue;
        QCOMPARE(DeviceMark::deviceText(c.value()), reached.contains(c.key()) ? QStringLiteral("20") : QString());
    }
    QCOMPARE(DeviceMark::markedNames(&root), anyReached ? QStringList{Name} : QStringList());

    // A value they can hold clears the boxes' marks and shows it in them, and only in them.
    DeviceMark::showInt(&root, Name, 4, QStringLiteral("4"));
    for (auto c = controls.cbegin(); c != controls.cend(); ++c) {
        auto *spin = qobject_cast<QSpinBox *>(c.value().data());
        if (!spin)
            continue;
        const bool wasReached = reached.contains(c.key());
        QVERIFY(DeviceMark::deviceText(spin).isEmpty());
        QCOMPARE(spin->value(), wasReached ? 4 : (c.key() == QLatin1String("first") ? 3 : 0));
    }
}

QTEST_MAIN(TstDeviceMark)
#include "tst_devicemark.moc"
