#include "endingboxes.h"

#include "application.h"
#include "progressmark.h"
#include "typedrecord.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {
// GUI thread only, as the boxes are.
EndingBoxes::Answer g_answer = EndingBoxes::Answer::Teacher;
std::function<bool()> g_mayAsk;
QPointer<EndingBoxes> g_filter;
// The level of the loop each box on screen runs in: one above the loop that showed it
// (QDialog::exec, QMenu::exec). A box shown without a loop of its own counts one too high, which
// only lets it be settled from the loop it was shown in.
QHash<const QWidget *, int> g_loopLevels;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

bool isBox(const QWidget *w)
{
    return w->isWindow() && (w->isModal() || w->windowType() == Qt::Popup);
}

void log(const QString &line)
{
    Application::logInfo(QStringLiteral("EndingBoxes: ") + line);
}

// Closing a box is its "no"; a box that will not close is hidden, which ends its loop too.
void closeBox(QWidget *box)
{
    if (auto *dialog = qobject_cast<QDialog *>(box))
        dialog->reject();
    else
        box->close();
    if (box->isVisible())
        box->hide();
}

EndingBoxes::StayQuestion &stayQuestion()
{
    static EndingBoxes::StayQuestion question;
    return question;
}

// The teacher, asked as for a page that could not be saved: true when she stays.
bool staysInBox(QWidget *box)
{
    const QString text = EndingBoxes::tr("What was typed in \"%1\" is not saved.\nKeep editing: stay here, what was "
                                         "typed is still there.\nLeave without saving: what was typed is lost.")
                             .arg(box->windowTitle());
    const QString stayText = EndingBoxes::tr("Keep editing");
    const QString leaveText = EndingBoxes::tr("Leave without saving");
    if (stayQuestion())
        return stayQuestion()(box, text, stayText, leaveText);
    QMessageBox ask(QMessageBox::Question, box->windowTitle(), text, QMessageBox::NoButton, box);
    ask.setObjectName(QStringLiteral("EndingBoxesLeaveQuestion"));
    QPushButton *stay = ask.addButton(stayText, QMessageBox::RejectRole);
    QPushButton *leave = ask.addButton(leaveText, QMessageBox::AcceptRole);
    ask.setDefaultButton(stay);
    ask.exec();
    return ask.clickedButton() != leave;
}
} // namespace

void EndingBoxes::setStayQuestion(const StayQuestion &question)
{
    stayQuestion() = question;
}

EndingBoxes::EndingBoxes(QObject *parent)
    : QObject(parent)
{
}

void EndingBoxes::install()
{
    if (g_filter || !qApp)
        return;
    g_filter = new EndingBoxes(qApp);
    qApp->installEventFilter(g_filter);
}

void EndingBoxes::setAnswer(Answer answer, const std::function<bool()> &mayAsk)
{
    g_answer = answer;
    g_mayAsk = answer == Answer::AskFirst ? mayAsk : std::function<bool()>();
}

EndingBoxes::Answer EndingBoxes::answer()
{
    return g_answer;
}

EndingBoxes::Answer EndingBoxes::resolve()
{
    if (g_answer != Answer::AskFirst)
        return g_answer;
    // While the session manager is asked nobody answers a box; then its answer holds.
    const std::function<bool()> mayAsk = std::move(g_mayAsk);
    g_answer = Answer::Nobody;
    const bool may = mayAsk && mayAsk();
    g_answer = may ? Answer::Teacher : Answer::Nobody;
    log(may ? QStringLiteral("the session manager lets the teacher be asked")
            : QStringLiteral("the session manager lets nobody be asked"));
    return g_answer;
}

QWidget *EndingBoxes::topBox()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

bool EndingBoxes::isBusy(const QWidget *box, int quitting)
{
    const int level = loopLevelOf(box);
    return level > 0 && loopLevel() - quitting > level;
}

int EndingBoxes::loopLevelOf(const QWidget *box)
{
    return g_loopLevels.value(box, 0);
}

QEvent::Type EndingBoxes::settlingEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool EndingBoxes::settle(QWidget *box)
{
    ProgressMark::mark();
    QEvent settling(settlingEvent());
    QCoreApplication::sendEvent(box, &settling);
    const QString typed = TypedRecord::typed(box);
    if (!typed.isEmpty()) {
        if (TypedRecord::handOn(box))
            return true;
        if (resolve() == Answer::Teacher && staysInBox(box)) {
            TypedRecord::stays(box);
            return false;
        }
    }
    TypedRecord::closed(box, typed);
    closeBox(box);
    return true;
}

bool EndingBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        g_loopLevels.remove(static_cast<QWidget *>(watched));
    } else if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (isBox(w)) {
            g_loopLevels.insert(w, loopLevel() + 1);
            // From its own loop, once it runs.
            if (g_answer != Answer::Teacher) {
                QTimer::singleShot(0, w, [w] {
                    if (w->isVisible() && !isBusy(w) && resolve() == Answer::Nobody)
                        settle(w);
                });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
