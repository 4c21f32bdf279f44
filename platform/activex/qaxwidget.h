#pragma once

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

class FlashControl;
class FlashWindow;

// A widget that hosts an ActiveX control, as Qt's COM container does on Windows. The one
// control this system hosts is the Shockwave Flash control (class id
// "{D27CDB6E-AE6D-11cf-96B8-444553540000}"); it is played by the Flash layer (platform/flash).
// Its methods are reached by name through dynamicCall ("LoadMovie(long,string)",
// "CallFunction(string)", "SetReturnValue(string)", "Stop()") and its event FlashCall arrives
// as the signal FlashCall(QString). A movie call is answered with SetReturnValue while the
// signal is being handled.
class QAxWidget : public QWidget
{
    Q_OBJECT
public:
    static const char *const flashClassId;

    explicit QAxWidget(QWidget *parent = nullptr);
    ~QAxWidget() override;

    // Creates the control of the class id (braces and letter case as any COM caller writes
    // them). False for a class this container does not know and when the control's files
    // are missing; the widget then stays empty.
    bool setControl(const QString &classId);
    QString control() const { return m_classId; }
    bool isNull() const;
    void clear();

    // Calls a method of the control by its signature. An unknown method or a call without a
    // control does nothing and gives an invalid value.
    QVariant dynamicCall(const char *function, const QVariant &var1 = QVariant(), const QVariant &var2 = QVariant());

    // Base addresses besides the movie's own folder below which movies may read (the course file
    // server's); nothing else of their servers is reachable.
    void setAllowedBases(const QList<QUrl> &bases);
    // Where the control's code lies ("ruffle/ruffle.js" beside the program unless set).
    static void setControlCodePath(const QString &path);

    FlashWindow *flashWindow() const;

signals:
    // The Flash control's event: a movie calls its host, request "<invoke name=..>..</invoke>".
    void FlashCall(QString request);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onNotify(int code, const QVariant &data);

    QString m_classId;
    QPointer<FlashWindow> m_window;
    QList<QUrl> m_allowedBases;
};
