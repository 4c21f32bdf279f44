#pragma once

#include <QDialog>

class MyAppNativeEventFilter;
class VolumeMonitor;

// Hosts the course-disk detection of the web shell (never shown): the filter that reads the
// disks, the volume monitor whose arrivals and removals it follows, and the retry timer.
// uDiskCourseConnectJsSignal says that g_listDiskCourse is complete for the page.
class CMonitoUSB : public QDialog
{
    Q_OBJECT
public:
    explicit CMonitoUSB(QWidget *parent = nullptr);
    ~CMonitoUSB() override;

    // The page asked for disks: empties the list and reads every candidate drive.
    void rescanCourseDisks();

    MyAppNativeEventFilter *filter() const { return m_pFilter; }

signals:
    void uDiskCourseConnectJsSignal();

public slots:
    void uDiskCourseConnectJsSlot();

private:
    MyAppNativeEventFilter *m_pFilter = nullptr;
    VolumeMonitor *m_pVolumeMonitor = nullptr;
};
