#ifndef W_QWIDGET_H
#define W_QWIDGET_H

#include <QList>
#include <QRadioButton>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSlider;
class QSpinBox;
class W_Power;

// A radio button standing for one small signed value. A group box full of
// them is one parameter, named by the group box. The byte value 255 (-1)
// marks a button whose parameter value is its text.
class W_Rb : public QRadioButton
{
    Q_OBJECT
public:
    W_Rb(QWidget *parent, qint8 value, const QString &text);

    qint8 value() const { return m_value; }
    QString valueText() const { return m_valueText; }

protected:
    // The arrow keys choose the previous or next button of the group, as a
    // click on it would; the group's ends stay where they are.
    void keyPressEvent(QKeyEvent *event) override;

private:
    qint8 m_value;
    QString m_valueText;
};

// Base of the parameter panels. Every control's object name is a parameter
// name. After connectControls() the panel reports every change of every
// supported control below it as (name, value); setValue()/setText() set the
// controls whose object name begins with the given name. Setting blocks no
// signal, so a control whose value really changes reports it before the
// setter returns.
//
// Buttons report completed clicks only (released over the button, Space, or
// an arrow key moving the check among radio buttons): a press the user takes
// back reports nothing, just as it changes nothing on screen. A push button
// reports (name, its checked state before the click): always 0 for a plain
// button; for a toggle 0 when the click switched it on, 1 when off.
class W_QWidget : public QWidget
{
    Q_OBJECT
public:
    explicit W_QWidget(QWidget *parent = nullptr);

    // Wires every supported control below this panel to this panel's signals.
    // Call once, after all nested panels have built their controls.
    void connectControls();

    void setValue(const QString &name, int val);
    void setValue(const QString &name, double val);
    void setText(const QString &name, const QString &val);

signals:
    void sgValueChange(QString name, double val);
    void sgValueChange(QString name, int val);
    void sgTextChange(QString name, QString val);

private slots:
    void slValueChange(int v);
    void slValueChange(double v);
    void slTextChange(QString t);

private:
    void connectControls(QObject *object);
    void reportChoice(const W_Rb *rb);
    void reportCommand(const QPushButton *button);
    void setIntValue(QObject *object, const QString &name, int val);
    void setDoubleValue(QObject *object, const QString &name, double val);
    void setTextValue(QObject *object, const QString &name, const QString &val);

    // Controls wired by connectControls(), by kind. Nothing reads them: they
    // are kept as the panel base's documented members, which tools that
    // inspect a panel know it by.
    QList<QSpinBox *> spinBoxes;
    QList<QDoubleSpinBox *> doubleSpinBoxes;
    QList<QSlider *> sliders;
    QList<QComboBox *> comboBoxes;
    QList<W_Rb *> radioButtons;
    QList<QPushButton *> pushButtons;
    QList<W_Power *> powerPanels;
    QList<QCheckBox *> checkBoxes;
};

#endif // W_QWIDGET_H
