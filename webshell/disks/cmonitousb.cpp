/*
 * Wires the filter, the volume monitor and the retry timer together and passes the filter's signal
 * on as the dialog's own. A rescan empties the shared list and has the filter read the candidate
 * drives one by one.
 */
#include "cmonitousb.h"

#include "coursecodecatalogue.h"
#include "myappnativeeventfilter.h"
#include "volumemonitor.h"

#include <QDebug>
#include <QTimer>

CMonitoUSB::CMonitoUSB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CMonitoUSB"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Dialog"));

    // Has no parent, so the destructor deletes it; the monitor, a child of the dialog, goes
    // afterwards.
    m_pFilter = new MyAppNativeEventFilter;
    m_pVolumeMonitor = new VolumeMonitor(this);
    m_pFilter->setVolumeMonitor(m_pVolumeMonitor);
    connect(m_pFilter, &MyAppNativeEventFilter::uDiskCourseConnectJs, this, &CMonitoUSB::uDiskCourseConnectJsSlot);

    auto *timer = new QTimer(this);
    m_pFilter->setRetryTimer(timer);
    connect(timer, &QTimer::timeout, m_pFilter, &MyAppNativeEventFilter::timeLocalDisk);
}

CMonitoUSB::~CMonitoUSB()
{
    delete m_pFilter;
}

void CMonitoUSB::rescanCourseDisks()
{
    g_listDiskCourse.clear();
    for (const QString &folder : MyAppNativeEventFilter::candidateDrives()) {
        qDebug() << "exist usb" << folder;
        g_strDiskDir = folder;
        m_pFilter->readCourseDescriptor(folder);
    }
}

void CMonitoUSB::uDiskCourseConnectJsSlot()
{
    emit uDiskCourseConnectJsSignal();
}
