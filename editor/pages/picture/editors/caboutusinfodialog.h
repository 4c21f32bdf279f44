#pragma once

#include <QDialog>
#include <QString>

#include <functional>

namespace Ui {
class CAboutUsInfoDialog;
}

// The about-us page of a course: one picture, copied from the local disk into the course's
// "vemoyw/images" folder under a time-stamped name; its name is the course tree file's
// "aboutUs" (g_aboutUsPicName). The window stacks it as its about-us page and prepares it
// (showCoursePicture) each time the page is shown.
class CAboutUsInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutUsInfoDialog(QWidget *parent = nullptr);
    ~CAboutUsInfoDialog() override;

    // Shows the open course's picture (g_aboutUsPicName in its images folder), or the upload
    // placeholder with the hint when it has none.
    void showCoursePicture();
    // The file dialog, a copy of the chosen picture, and the picture shown.
    void selectAboutUsImage();

    QString imagePath() const { return strImagePath; }
    // The course's picture folder ("" when no course folder is open).
    static QString imageFolder();
    // Whether the page's delete may remove the file name: a picture this page placed (its
    // time-stamped name) that no other entry of the course names (the background, a column's
    // picture). Other files stay; the delete only takes the name off the page.
    static bool mayRemoveFile(const QString &name);

    // Test seam: the file the teacher chooses ("" for cancel); an empty chooser puts the file
    // dialog back.
    using Chooser = std::function<QString()>;
    static void setChooser(const Chooser &chooser);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPicture(const QString &path);
    void showPlaceholder();

    Ui::CAboutUsInfoDialog *ui;
    QString strImagePath;
};
