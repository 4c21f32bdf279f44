/*
 * Shows one message naming the open course and a button back to the list. Both slots work on the
 * shared projectCourse and strCurProjectPath: one opens the folder already set there, the other
 * sets it for a new course and makes it on disk. On success either ends in showCurrentCourse,
 * which takes the name from projectCourse, so that has to be filled before a slot is called.
 */
#include "cplaceholdereditorpage.h"

#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "grouprights.h"
#include "insidefolder.h"
#include "projectcourserecord.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CPlaceholderEditorPage::CPlaceholderEditorPage(QWidget *parent) : CDzsEditorPage(parent)
{
    setObjectName(QStringLiteral("CPlaceholderEditorPage"));
    setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label_course"));
    // Keeps a course name with “<” or “&” in it from being read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_label->setStyleSheet(QStringLiteral("color:#333333;font-size:18px;"));
    auto *back = new QPushButton(tr("返回课程列表"), this);
    back->setObjectName(QStringLiteral("pushButton_home"));
    back->setCursor(Qt::PointingHandCursor);
    back->setFixedSize(160, 36);
    back->setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid #FF7A57;border-radius:16px;color:#FF7A57;background:#FFFFFF;font-size:14px;}"
        "QPushButton:hover{background:#FF775D;color:#FFFFFF;}"));
    // The click goes out as the page's own signal; leaving the page is up to whoever listens.
    connect(back, &QPushButton::clicked, this, &CDzsEditorPage::dzsWebPageHomeSignal);
    // Spare height is split 1 to 2, which sets the message somewhat above the middle.
    layout->addStretch(1);
    layout->addWidget(m_label);
    layout->addSpacing(24);
    layout->addWidget(back, 0, Qt::AlignHCenter);
    layout->addStretch(2);
}

QString CPlaceholderEditorPage::shownText() const
{
    return m_label->text();
}

bool CPlaceholderEditorPage::openCurrentOpenFileInfoSlot()
{
    // When the folder is missing, the label keeps its former text and the caller gets false.
    if (!QFileInfo(strCurProjectPath).isDir()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("strFilePath:") + strCurProjectPath);
        FrmMessageBoxDialog box;
        // cleanPath turns “/a/Math/” into “/a/Math”; fileName would be empty for a path that ends
        // in a slash.
        box.setMessage(tr("课程“%1”打不开：课程文件夹不在了（被删除、移走或改了名）。请把课程文件夹放回原处，"
                          "或回到课程列表用“课程设计”重新下载这门课程。")
                           .arg(QFileInfo(QDir::cleanPath(strCurProjectPath)).fileName()),
                       1);
        box.exec();
        return false;
    }
    showCurrentCourse();
    return true;
}

bool CPlaceholderEditorPage::createCourseFromTemplate()
{
    const struProjectCourse course = projectCourse;
    // Turned away before any shared value changes.
    if (course.name.isEmpty())
        return false;
    bOpenOrAdd = false;
    // Set first, because both makePath calls below work from it.
    strCurProjectPath = ProjectCourseRecord::projectFolder(course);
    // The course folder is the one chosen; its own folder is made beneath it, never through a link.
    if (GroupRights::makePath(strCurProjectPath)) {
        QString reason;
        if (!InsideFolder(strCurProjectPath).makePath(QStringLiteral("vemoyw"), 0777, &reason))
            CMethodJieXi::writeSystemLog(QStringLiteral("course folder not made: %1").arg(reason));
    }
    showCurrentCourse();
    return true;
}

void CPlaceholderEditorPage::showCurrentCourse()
{
    m_label->setText(tr("课程：%1\n\n这里还不能编辑课程：课件编辑器尚未提供。").arg(projectCourse.name));
}
