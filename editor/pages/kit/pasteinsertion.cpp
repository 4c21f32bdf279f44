#include "pasteinsertion.h"

#include "cmethodjiexi.h"
#include "endingboxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QTextEdit>
#include <QTimer>
#include <QtConcurrent>

namespace {

// Every paste not freed yet.
QList<PasteInsertion *> &pastes()
{
    static QList<PasteInsertion *> all;
    return all;
}

// The pastes going in over turns of the event loop.
QList<PasteInsertion *> &going()
{
    static QList<PasteInsertion *> pastes;
    return pastes;
}

// While a paste goes in, input first lets it finish.
class InputFinishesPastes : public QObject
{
public:
    static InputFinishesPastes *instance()
    {
        static auto *filter = [] {
            auto *made = new InputFinishesPastes;
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, made, [] { PasteInsertion::finishAll(); });
            return made;
        }();
        return filter;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The ending settles a box as its button would: the paste goes in whole before.
        if (event->type() == EndingBoxes::settlingEvent())
            PasteInsertion::finishAll();
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::Close:
            PasteInsertion::finishAll();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// A step of a paste running (its making done, a turn, a finish, its end): the paste is freed only
// once the last of its steps has returned, and a step inside which the paste was ended (or freed
// with its field) goes no further.
class PasteInsertion::Step
{
public:
    explicit Step(PasteInsertion *paste)
        : m_paste(paste)
    {
        ++paste->m_steps;
    }
    ~Step()
    {
        if (m_paste && --m_paste->m_steps == 0 && m_paste->m_ended)
            m_paste->deleteLater();
    }
    Step(const Step &) = delete;
    Step &operator=(const Step &) = delete;

    bool alive() const { return !m_paste.isNull(); }
    bool goesOn() const { return m_paste && !m_paste->m_ended; }

private:
    QPointer<PasteInsertion> m_paste;
};

void PasteInsertion::start(QTextEdit *field, std::function<PastedDocument::Result()> make, bool inBackground, Done done)
{
    auto *paste = new PasteInsertion(field, std::move(done));
    if (!inBackground) {
        const Step step(paste);
        paste->m_result = make();
        paste->m_made = true;
        // One edit: the text is laid out once, at its end.
        paste->m_cursor.beginEditBlock();
        paste->finishNow();
        return;
    }
    paste->m_background = true;
    if (going().isEmpty())
        qApp->installEventFilter(InputFinishesPastes::instance());
    going().append(paste);
    paste->m_pointer = field->viewport()->cursor();
    field->viewport()->setCursor(Qt::BusyCursor);
    connect(&paste->m_making, &QFutureWatcher<PastedDocument::Result>::finished, paste,
            [paste] { paste->made(paste->m_making.result()); });
    paste->m_making.setFuture(QtConcurrent::run(std::move(make)));
}

void PasteInsertion::finishAll()
{
    const QList<PasteInsertion *> pastes = going();
    for (PasteInsertion *paste : pastes) {
        if (going().contains(paste))
            paste->finishNow();
    }
}

bool PasteInsertion::isGoingInto(const QTextEdit *field)
{
    for (const PasteInsertion *paste : qAsConst(pastes())) {
        if (paste->m_field == field && (!paste->m_ended || paste->m_steps > 0))
            return true;
    }
    return false;
}

PasteInsertion::PasteInsertion(QTextEdit *field, Done done)
    : QObject(field)
    , m_field(field)
    , m_document(field->document())
    , m_cursor(field->textCursor())
    , m_place(m_cursor.position())
    , m_done(std::move(done))
{
    pastes().append(this);
    connect(m_document, &QTextDocument::contentsChange, this, &PasteInsertion::contentsChanged);
    // A timer, not a posted call: the next piece waits for the window's other timers and input
    // of the turn, which posted calls one after another would keep waiting.
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &PasteInsertion::putSome);
}

PasteInsertion::~PasteInsertion()
{
    pastes().removeOne(this);
    going().removeOne(this);
    if (going().isEmpty())
        qApp->removeEventFilter(InputFinishesPastes::instance());
}

void PasteInsertion::made(const PastedDocument::Result &result)
{
    const Step step(this);
    if (!step.goesOn())
        return;
    m_result = result;
    m_made = true;
    putSome();
}

void PasteInsertion::putSome()
{
    const Step step(this);
    if (!step.goesOn())
        return;
    QElapsedTimer turn;
    turn.start();
    while (!m_stopped && m_next < m_result.pieces.size() && turn.elapsed() < turnMs) {
        putPiece();
        // What answered the field's signals may have finished the paste, or freed it with its field.
        if (!step.goesOn())
            return;
    }
    if (!m_stopped && m_next < m_result.pieces.size())
        m_turn.start();
    else
        end();
}

void PasteInsertion::putPiece()
{
    if (!m_field || m_field->document() != m_document) {
        m_stopped = true;
        return;
    }
    const Step step(this);
    m_putting = true;
    // Over turns, each piece joins the edit of the one before: one step to undo.
    if (m_background && m_next == 0)
        m_cursor.beginEditBlock();
    else if (m_background)
        m_cursor.joinPreviousEditBlock();
    PastedDocument::put(m_cursor, m_result.pieces.at(m_next++));
    // The field's signals are answered as the edit closes, the piece whole.
    if (m_background)
        m_cursor.endEditBlock();
    if (!step.alive())
        return;
    m_putting = false;
    m_place = m_cursor.position();
}

void PasteInsertion::finishNow()
{
    const Step step(this);
    if (!step.goesOn())
        return;
    if (!m_made) {
        m_making.waitForFinished();
        m_result = m_making.result();
        m_made = true;
    }
    // What is left goes in as one edit, laid out once: a table's bands would each lay it out.
    const bool joined = m_background && m_next > 0 && m_next < m_result.pieces.size();
    if (joined)
        m_cursor.joinPreviousEditBlock();
    while (!m_stopped && m_next < m_result.pieces.size() && step.goesOn())
        putPiece();
    if (joined && step.alive())
        m_cursor.endEditBlock();
    if (step.goesOn())
        end();
}

void PasteInsertion::end()
{
    if (m_ended)
        return;
    const Step step(this);
    m_ended = true;
    m_turn.stop();
    m_making.disconnect(this);
    going().removeOne(this);
    if (going().isEmpty())
        qApp->removeEventFilter(InputFinishesPastes::instance());
    if (!m_background) {
        m_cursor.endEditBlock();
        if (!step.alive())
            return;
    }
    if (m_stopped) {
        CMethodJieXi::writeSystemLog(QStringLiteral("paste stopped with %1 of %2 pieces in: the field's text changed "
                                                    "where it went")
                                         .arg(m_next)
                                         .arg(m_result.pieces.size()));
        // Nothing to tell of a paste that went nowhere.
        m_result.cut = false;
        m_result.nothing = false;
        m_result.tableAsText = false;
    }
    if (!m_field)
        return;
    if (m_background)
        m_field->viewport()->setCursor(m_pointer);
    if (!m_stopped && m_next > 0) {
        m_field->setTextCursor(m_cursor);
        if (!step.alive() || !m_field)
            return;
        m_field->ensureCursorVisible();
    }
    if (m_done)
        m_done(m_result);
}

void PasteInsertion::contentsChanged(int from, int removed, int)
{
    if (m_putting || m_ended)
        return;
    // Another edit took away the place the paste goes to: what is left of it goes nowhere.
    if (removed > 0 && from <= m_place && m_place <= from + removed)
        m_stopped = true;
    m_place = m_cursor.position();
}
