#pragma once

#include <QImage>
#include <QWidget>
#include <QSize>
#include <QString>

#include <sys/stat.h>

class QPainter;

// Shows a picture that a page, a course or the server names on a label whose look is a style
// sheet. The style sheet engine would read a file named in url() by the name, whole and on the
// GUI thread, in any format (an SVG loads the files it names itself): here every url() that is
// not one of the program's own ":/" pictures is taken out of the sheet the label is given, and
// the picture is read through the platform's one reader (one open without blocking, raster
// formats only, within the programs' bound) at the size the label shows it, when the label is
// painted, its file opened and its header read once: off the GUI thread unless the file is small
// and its decoding little work (the label shows it when it comes, and a label that goes first
// drops it), each once for its size. A picture that is there but refused is replaced
// by a word to the teacher saying why.
//
// The picture must lie in the label's folder and is reached from it without a link in any part:
// a course from a stick or a share may hold links to anywhere. The folder is the one given, else
// the open course's folder (strCurProjectPath) for a picture in it, else the folder the picture
// lies in; ".." in a name is taken by the name alone (a page names its other folders so).
//
// A label whose picture lies where each file call may be a round trip (a course on a share) has
// its file looked at off the GUI thread too (LookedAtOff): the GUI thread makes no file call for
// it, and the label shows its picture a moment later.
//
// "border-image" stretches the picture over the whole label, "image" fits it into the label's
// contents where "image-position" says (centred by default), as the style sheet would.
// styleSheet() gives back the sheet as it was set, so that the file name can still be read
// from it and a look compared with it.
//
// The picture is painted by a child of the label that mouse events pass through, so that nothing
// is added to the label's own event filters (a filter added while the label's filters run, as
// when a click on the label brings a new picture, would make Qt call the running one again).
class PictureLabel : public QWidget
{
    Q_OBJECT

public:
    enum Look { LookedAtOnce, LookedAtOff };

    // Sets the label's look. A sheet without a file picture is set as it stands. folder: the
    // folder the picture must lie in ("": as said above).
    static void setStyleSheet(QWidget *label, const QString &styleSheet, const QString &folder = QString(),
                              Look look = LookedAtOnce);
    // The sheet last set through setStyleSheet, while the label still wears it; otherwise the
    // label's own style sheet.
    static QString styleSheet(const QWidget *label);
    // The file the label shows ("" when none); why it is not shown ("" when it is or none).
    static QString fileName(const QWidget *label);
    static QString error(const QWidget *label);
    // Whether the label shows its picture now: its file read and decoded.
    static bool isShown(const QWidget *label);

    // The file named in the first url() of a sheet ("" when none), unquoted.
    static QString urlIn(const QString &styleSheet);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit PictureLabel(QWidget *label);
    static PictureLabel *of(const QWidget *label);
    bool wearing() const;
    void ask(const QSize &size);
    void lookOff();
    QString folder() const;
    void stopWaiting();
    void paintRefusal(QPainter &painter, const QRect &area);

    QWidget *m_label;
    QString m_original;   // the sheet as the caller gave it
    QString m_applied;    // the sheet the label wears, without file pictures
    QString m_path;
    QString m_folder;     // as given
    bool m_stretch = true;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QImage m_image;
    QSize m_decodedFor;
    QSize m_fullSize;
    QString m_error;
    QString m_teacherText;
    QSize m_coming;   // the size a picture is being decoded for
    QObject *m_waiting = nullptr;   // waits for it in the picture cache while it lives
    bool m_lookOff = false;
    bool m_seenValid = false;   // m_seen holds the look made off the GUI thread for the next ask
    struct stat m_seen {};
    quint64 m_looks = 0;        // the look whose answer is waited for
};
