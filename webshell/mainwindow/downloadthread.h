#pragma once

#include <QString>
#include <QThread>

// The web shell's worker thread: an idle event loop with a timer that does nothing, until the
// program ends. Nothing emits its signal.
class DownloadThread : public QThread
{
    Q_OBJECT
public:
    explicit DownloadThread(QObject *parent = nullptr);

signals:
    void getCityCodeToJsSignal(QString strCode);

public slots:
    void getCityCodeToJs();

protected:
    void run() override;
};
