// Controls made for a row are told their action and row when they are made, and a press does
// what the control was made for whatever its object name holds: a row identity from a file
// may carry another action's name ("label_delete_1"). Each place that makes such controls
// (page editors of each family, their pop-ups and choosers, the window's strips, the course
// cards) gets a control renamed to hold another action's name and is pressed once.

#include <QtTest>
#include <QLabel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "caddxuanzetiankongdialog.h"
#include "ccikuxuancidialog.h"
#include "cdianzishumaindialog.h"
#include "cciyutingxiedialog.h"
#include "cdzscourselayoutdialog.h"
#include "cmubanxuanzedialog.h"
#include "cpinxijiexiinfodialog.h"
#include "cpinyinkadialog.h"
#include "cshengdiaochoosedialog.h"
#include "cshengzichoosebushoudialog.h"
#include "cwenzhangtankuangdialog.h"
#include "czimufandudialog.h"
#include "characterstrip.h"
#include "chaocidialog.h"
#include "controlrole.h"
#include "coursetoast.h"
#include "cshengzirenshidialog.h"
#include "cshengzishizibiaodialog.h"
#include "cshengziciyutwodialog.h"
#include "cshizishengzidialog.h"
#include "cteachtargetdialog.h"
#include "ctianyitiandialog.h"
#include "cyinbiaodialog.h"
#include "czicirenzidialog.h"
#include "czhishijileidialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "teachtargetpagefile.h"
#include "treeeditfixture.h"

#include <functional>
#include <memory>

namespace {

// Sends a left press and release at (3, 3) straight to the widget. sendEvent delivers at once, so
// the handlers have run when this returns, and it works on the scenes although build() does not
// show them. The release carries NoButton as the buttons still held, as Qt reports it once the
// last button is up.
void press(QWidget *widget)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
}

// Controls of parent that were given action and are not on their way out.
QList<QWidget *> withAction(QWidget *parent, const char *action)
{
    // A control removed with deleteLater() stays a child until its deferred delete is delivered,
    // and would still be counted. The null receiver flushes the pending deletes of every object,
    // so a pointer to a removed control must not be used after this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QWidget *> found;
    for (QWidget *w : parent->findChildren<QWidget *>()) {
        // isHidden() is true for a control that was itself hidden. isVisible() would not do here,
        // since it is false for children of a window that has not been shown.
        if (ControlRole::is(w, action) && !w->isHidden())
            found << w;
    }
    return found;
}

// Returns the first match in findChildren() order, or null when none fits. A null notRow accepts
// any row; passing "0" skips the controls of row "0", which is how a scene reaches a row added
// later.
QWidget *firstWith(QWidget *parent, const char *action, const QString &notRow = QString())
{
    for (QWidget *w : withAction(parent, action)) {
        if (notRow.isNull() || ControlRole::row(w) != notRow)
            return w;
    }
    return nullptr;
}

// One place: builds its widget, renames the control to press and says whether the press did
// that control's own action and nothing else.
struct Scene
{
    // Owns the window or editor, and through Qt's parent links the control inside it. The verdict
    // holds raw pointers into the same widget, so it must be called while the Scene is alive.
    std::unique_ptr<QWidget> owner;
    QWidget *control = nullptr;
    std::function<QString()> verdict; // empty when right, else what went wrong
};

// A place needs its value here, its case in build() and its row in the data function. Without a
// case, build() returns an empty Scene and the test stops at the check for a null control.
enum Place {
    GoodWordAnalysis,
    GoodWordDelete,
    FillOneFillDelete,
    ChoiceBlankDelete,
    CardRowAudio,
    CharacterCardRowAudio,
    KnowledgeRowPicture,
    DictationRowAudio,
    SymbolRowAudio,
    WordTableDelete,
    CharacterTableAddRow,
    WordPairAudio,
    GoalCategory,
    CharacterStripLabel,
    CourseCardSettings,
    PinYinCardPicture,
    LetterReadingAudio,
    AnalysisPicture,
    ArticlePopupPicture,
    WordPickerClose,
    RadicalStrokeTab,
    ToneChoice,
    TemplateTile,
    ColumnStripPages
};

} // namespace

// Lets QTest::addColumn and QFETCH carry a Place inside a QVariant. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace and after the enum.
Q_DECLARE_METATYPE(Place)

class TstControlRoles : public QObject
{
    Q_OBJECT

    QStringList m_shown;
    // Counts calls of the file chooser hook set in initTestCase(); set back to 0 before each place
    // is built.
    int m_filesAsked = 0;
    TreeEditFixture::FakePlatform m_platform;
    // Project folder for the column scene. It lasts as long as the test object and is removed from
    // disk with it.
    QTemporaryDir m_course;

    // The media kinds an editor or pop-up asks for.
    template <class Asker>
    static std::shared_ptr<QStringList> askedOf(Asker *asker)
    {
        // The list must outlive askedOf(), since the signal fires later, during the press. The
        // connection and the verdict share it. Kinds are kept as text so that a failure message
        // can simply join them.
        auto asked = std::make_shared<QStringList>();
        connect(asker, &Asker::uploadResourceFileSignal, asker,
                [asked](QString, int kind, int) { *asked << QString::number(kind); });
        return asked;
    }
    // Compares the whole list, so no request, a second request and a wrong kind all fail. For
    // example, with kind "1" the lists [], [1, 1] and [3] are each reported.
    static std::function<QString()> askedFor(std::shared_ptr<QStringList> asked, const QString &kind)
    {
        return [asked, kind]() -> QString {
            return *asked == QStringList{kind} ? QString() : QStringLiteral("asked for: ") + asked->join(',');
        };
    }

    // Builds the widget first and renames the control afterwards, so the role given at creation
    // and the object name disagree when the press comes. In CharacterStripLabel and
    // ColumnStripPages the misleading name comes in with the data instead, and in ToneChoice the
    // renamed radio button is not the control that is pressed.
    Scene build(Place place)
    {
        Scene scene;
        switch (place) {
        case GoodWordAnalysis:
        case GoodWordDelete: {
            auto *editor = new CHaoCiDialog();
            scene.owner.reset(editor);
            // Two cards with different identities, so the verdict can tell not just that a card
            // went but which one.
            editor->addHaoCiWidget(QStringLiteral("0_000001"), QStringLiteral("鸟语"));
            editor->addHaoCiWidget(QStringLiteral("1_000002"), QStringLiteral("花香"));
            if (place == GoodWordAnalysis) {
                scene.control = firstWith(editor, "analysis");
                // The new name holds "label_delete_1", and the second card's identity starts with
                // 1. A press that went by the name could delete a card, so the verdict checks
                // first that both identities are still there.
                scene.control->setObjectName(QStringLiteral("label_jiexi_label_delete_1"));
                scene.verdict = [this, editor]() -> QString {
                    if (editor->identities().size() != 2)
                        return QStringLiteral("a card was deleted");
                    // The runner from initTestCase() records the class name of a dialog instead of
                    // running it, so exactly one entry means the analysis was opened once and
                    // nothing else was.
                    if (m_shown != QStringList{QStringLiteral("CHaoCiJieXiDialog")})
                        return QStringLiteral("the analysis did not open: ") + m_shown.join(',');
                    return QString();
                };
            } else {
                scene.control = firstWith(editor, "delete");
                scene.control->setObjectName(QStringLiteral("label_jiexi_0_000001"));
                scene.verdict = [this, editor]() -> QString {
                    // The pressed control belongs to the first card, so "1_000002" must be the one
                    // left. Comparing the full list also catches the wrong card being deleted,
                    // which a count would miss.
                    if (editor->identities() != QStringList{QStringLiteral("1_000002")})
                        return QStringLiteral("the card stayed: ") + editor->identities().join(',');
                    return m_shown.isEmpty() ? QString() : QStringLiteral("a dialog opened");
                };
            }
            break;
        }
        case FillOneFillDelete: {
            auto *editor = new CTianYiTianDialog();
            scene.owner.reset(editor);
            editor->addCiYuWidget(struTianYiTianInfo());
            editor->addCiYuWidget(struTianYiTianInfo());
            scene.control = firstWith(editor, "delete");
            scene.control->setObjectName(QStringLiteral("label_tiankongxiang"));
            scene.verdict = [editor]() -> QString {
                // Two cards were added and each delete control stands for one, so 2 - 1 = 1 must
                // be left. withAction() delivers the pending deletes first, so the removed card is
                // not counted.
                const int left = withAction(editor, "delete").size();
                return left == 1 ? QString() : QStringLiteral("cards left: %1").arg(left);
            };
            break;
        }
        case ChoiceBlankDelete: {
            auto *editor = new CAddXuanZeTianKongDialog();
            scene.owner.reset(editor);
            editor->addWenTi(QStringLiteral("一（）"), QStringLiteral("一"));
            editor->addWenTi(QStringLiteral("二（）"), QStringLiteral("二"));
            // The count is read after both questions are added, not assumed, so the verdict holds
            // whatever else the editor counts as a row: it must be exactly one less after the
            // press.
            const int rows = editor->rowCount();
            scene.control = firstWith(editor, "delete");
            scene.control->setObjectName(QStringLiteral("label_add_xuanxiang"));
            scene.verdict = [editor, rows]() -> QString {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return editor->rowCount() == rows - 1 ? QString()
                                                      : QStringLiteral("rows: %1 of %2").arg(editor->rowCount()).arg(rows);
            };
            break;
        }
        case CardRowAudio: {
            auto *editor = new CShengZiRenShiDialog();
            scene.owner.reset(editor);
            // The strip and its label are children of the editor, so they are destroyed with it.
            // The editor gets its strip, current label and media path before rows are added.
            auto *strip = new QWidget(editor);
            auto *layout = new QHBoxLayout(strip);
            editor->setStripLayout(strip, layout);
            auto *label = new QLabel(QStringLiteral("生字"), strip);
            layout->addWidget(label);
            editor->setCurrentStripLabel(label);
            editor->setMediaPath(false);
            editor->addEmptyRows();
            auto asked = std::make_shared<QStringList>();
            connect(editor, &CPageEditorBase::uploadResourceFileSignal, editor,
                    [asked](QString, int kind, int) { *asked << QString::number(kind); });
            // Rows are counted by their "zuCi" controls before the press. The new name reads like
            // a row delete, so an unchanged count shows that the press did not remove one.
            const int rows = withAction(editor, "zuCi").size();
            scene.control = firstWith(editor, "zuCiAudio");
            scene.control->setObjectName(QStringLiteral("label_delete_zuci_0_1"));
            scene.verdict = [editor, rows, asked]() -> QString {
                if (withAction(editor, "zuCi").size() != rows)
                    return QStringLiteral("a row was deleted");
                if (*asked != QStringList{QStringLiteral("3")})
                    return QStringLiteral("no audio was asked for: ") + asked->join(',');
                return g_currentUploadTag == QLatin1String("addWaveZuCi") ? QString() : g_currentUploadTag;
            };
            break;
        }
        case CharacterCardRowAudio: {
            auto *editor = new CShiZiShengZiDialog();
            scene.owner.reset(editor);
            editor->findChild<QPushButton *>(QStringLiteral("pushButton_add_zuci"))->click();
            const int rows = editor->zuCiRowCount();
            // Row "0" is skipped so that the press goes to a row other than the first.
            scene.control = firstWith(editor, "zuCiAudio", QStringLiteral("0"));
            // The name ends in the control's own row: for row "1" it becomes
            // "label_delete_zuci_1", which reads as the delete label of that very row.
            scene.control->setObjectName(QStringLiteral("label_delete_zuci_") + ControlRole::row(scene.control));
            scene.verdict = [this, editor, rows]() -> QString {
                if (editor->zuCiRowCount() != rows)
                    return QStringLiteral("rows: %1 of %2").arg(editor->zuCiRowCount()).arg(rows);
                // This editor asks for a file through the chooser hook, not through
                // uploadResourceFileSignal, so the proof of the audio action is one call of the
                // hook. The hook returns a null string, so no file is taken.
                return m_filesAsked == 1 ? QString() : QStringLiteral("files asked: %1").arg(m_filesAsked);
            };
            break;
        }
        case KnowledgeRowPicture:
        case DictationRowAudio: {
            // Both editors derive from CPageEditorBase, whose upload signal is all the shared part
            // below needs. The cases differ in how rows are made, which control is pressed and
            // which kind is expected: "1" for the picture, "3" for the audio.
            CPageEditorBase *editor = nullptr;
            if (place == KnowledgeRowPicture) {
                auto *knowledge = new CZhiShiJiLeiDialog();
                knowledge->addZhShiJiLeiWidget(struZhiShiJiLei());
                knowledge->addZhShiJiLeiWidget(struZhiShiJiLei());
                editor = knowledge;
            } else {
                editor = new CCiYuTingXieDialog();
                editor->findChild<QPushButton *>(QStringLiteral("pushButton_add_ciyu"))->click();
            }
            scene.owner.reset(editor);
            auto asked = std::make_shared<QStringList>();
            connect(editor, &CPageEditorBase::uploadResourceFileSignal, editor,
                    [asked](QString, int kind, int) { *asked << QString::number(kind); });
            // Each row is counted by its delete control, before the press and again in the
            // verdict, so a press taken for a delete shows up as a smaller number.
            const int rows = withAction(editor, "delete").size();
            const char *media = place == KnowledgeRowPicture ? "picture" : "audio";
            const QString kind = place == KnowledgeRowPicture ? QStringLiteral("1") : QStringLiteral("3");
            scene.control = firstWith(editor, media);
            scene.control->setObjectName(place == KnowledgeRowPicture ? QStringLiteral("label_delete_1")
                                                                      : QStringLiteral("label_delete_ciyu_1"));
            scene.verdict = [editor, rows, asked, kind]() -> QString {
                if (withAction(editor, "delete").size() != rows)
                    return QStringLiteral("a row was deleted");
                return *asked == QStringList{kind} ? QString() : QStringLiteral("asked for: ") + asked->join(',');
            };
            break;
        }
        case SymbolRowAudio: {
            auto *editor = new CYinBiaoDialog();
            scene.owner.reset(editor);
            editor->addYinBiaoWidget(struYinBiaoGroup());
            editor->addYinBiaoWidget(struYinBiaoGroup());
            auto asked = std::make_shared<QStringList>();
            connect(editor, &CPageEditorBase::uploadResourceFileSignal, editor,
                    [asked](QString, int kind, int) { *asked << QString::number(kind); });
            // The second audio place of the first row.
            QWidget *first = editor->rows().value(0);
            // The search is limited to the first row, so value(1) is that row's second audio
            // control and not the first one of the next row.
            scene.control = withAction(first, "audio").value(1);
            scene.control->setObjectName(QStringLiteral("label_delete_yinbiao_1_0"));
            scene.verdict = [editor, asked]() -> QString {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // Both rows must survive, and the pending deletes are delivered first so that a
                // row removed by mistake is already gone when it is counted.
                if (editor->rows().size() != 2)
                    return QStringLiteral("rows: %1").arg(editor->rows().size());
                return *asked == QStringList{QStringLiteral("3")} ? QString()
                                                                  : QStringLiteral("asked for: ") + asked->join(',');
            };
            break;
        }
        case WordTableDelete: {
            auto *editor = new CZiCiRenZiDialog();
            scene.owner.reset(editor);
            struShengZiZiCi word;
            word.strZiCi = QStringLiteral("春");
            editor->setTableZiCiInfo({word, word});
            // The edit and delete widgets are added per row once the table has its words. The two
            // rows hold the same word, so the verdict goes by the row count.
            for (int r = 0; r < 2; ++r) {
                editor->addBianJiWidget(r);
                editor->addDeleteWidget(r);
            }
            scene.control = firstWith(editor, "delete");
            scene.control->setObjectName(QStringLiteral("widget_bianji_2_0"));
            scene.verdict = [this, editor]() -> QString {
                if (editor->table()->rowCount() != 1)
                    return QStringLiteral("rows: %1").arg(editor->table()->rowCount());
                // The name is that of an edit cell, so besides one row being left (2 - 1), no
                // dialog may have been opened by the same press.
                return m_shown.isEmpty() ? QString() : QStringLiteral("opened: ") + m_shown.join(',');
            };
            break;
        }
        case CharacterTableAddRow: {
            auto *editor = new CShengZiShiZiBiaoDialog();
            scene.owner.reset(editor);
            editor->addShiZiFenZu(struShiZiFenZu(), false);
            scene.control = firstWith(editor, "addRow");
            scene.control->setObjectName(QStringLiteral("label_delete_sz_1_1"));
            scene.verdict = [editor]() -> QString {
                const int rows = withAction(editor, "delete").size();
                const int groups = withAction(editor, "deleteGroup").size();
                // After adding a row, the single group must hold two row deletes. A press taken
                // for a delete would give fewer rows, and one that made a second group would
                // change the other number.
                return rows == 2 && groups == 1 ? QString() : QStringLiteral("rows %1, groups %2").arg(rows).arg(groups);
            };
            break;
        }
        case WordPairAudio: {
            auto *editor = new CShengZiCiYuTwoDialog();
            scene.owner.reset(editor);
            editor->addCiZuWidget(struZiCiTwoInfo());
            editor->addCiZuWidget(struZiCiTwoInfo());
            auto asked = std::make_shared<QStringList>();
            connect(editor, &CPageEditorBase::uploadResourceFileSignal, editor,
                    [asked](QString, int kind, int) { *asked << QString::number(kind); });
            scene.control = firstWith(editor, "audio");
            // Also the name of the form's picture label, which the page's own tools answer.
            scene.control->setObjectName(QStringLiteral("label_delete_ciyu_label_upload_tupian"));
            scene.verdict = [editor, asked]() -> QString {
                const int rows = withAction(editor, "delete").size();
                if (rows != 2)
                    return QStringLiteral("rows: %1").arg(rows);
                // The name joins a row delete and a form label, so two wrong actions are possible.
                // Two rows left rules out the first; a list of just "3" rules out a picture
                // request, alone or on top of the audio.
                return *asked == QStringList{QStringLiteral("3")} ? QString()
                                                                  : QStringLiteral("asked for: ") + asked->join(',');
            };
            break;
        }
        case GoalCategory: {
            auto *editor = new CTeachTargetDialog();
            scene.owner.reset(editor);
            // The goal row is made by pressing the add label, so press() is used here for setup as
            // well; the press under test comes later.
            press(editor->findChild<QWidget *>(QStringLiteral("label_add_target")));
            QComboBox *combo = editor->rows().value(0) ? editor->rows().value(0)->findChild<QComboBox *>() : nullptr;
            // The category controls are looked for in the combo box's popup view, not in the row.
            // Without a row or a combo the loop runs over an empty list and the control stays
            // null.
            for (QWidget *w : combo ? withAction(combo->view(), "category") : QList<QWidget *>()) {
                if (ControlRole::row(w) == QLatin1String("2"))
                    scene.control = w;
            }
            // A null control is left for the test function to report, which also means the
            // verdict, where combo is used unchecked, does not run.
            if (scene.control)
                scene.control->setObjectName(QStringLiteral("pushButton_1_0"));
            scene.verdict = [this, editor, combo]() -> QString {
                if (!m_shown.isEmpty())
                    return QStringLiteral("opened: ") + m_shown.join(',');
                if (editor->rows().size() != 1)
                    return QStringLiteral("rows: %1").arg(editor->rows().size());
                // The box shows the chosen category's short name.
                const QString wanted = TeachTargetPageFile::displayName(2);
                // The row of a category control is its number, so the one with row "2" must leave
                // displayName(2) in the box.
                return combo->currentText() == wanted ? QString() : QStringLiteral("category: ") + combo->currentText();
            };
            break;
        }
        case CharacterStripLabel: {
            // A sub-page id from a page file that holds the name of the window's "new column" label.
            auto *window = new CDianZiShuMainDialog();
            scene.owner.reset(window);
            // The id passed in is already the misleading name, as it would be when read from a
            // page file, so no rename follows.
            window->characterStrip()->addShengZiLabel(QStringLiteral("字"), QStringLiteral("label_new_1"));
            scene.control = window->characterStrip()->labels().value(0);
            scene.verdict = [this]() -> QString {
                // What has to be shown here is that nothing opens: pressing the character must not
                // start the window's new-column dialog.
                return m_shown.isEmpty() ? QString() : QStringLiteral("opened: ") + m_shown.join(',');
            };
            break;
        }
        case CourseCardSettings: {
            auto *list = new CDzsCourseLayoutDialog();
            scene.owner.reset(list);
            struProjectCourse course;
            course.project_id = 51;
            course.name = QStringLiteral("语文课");
            course.project_path = QStringLiteral("/nonexistent-vemo-course/");
            list->m_courseList = {course};
            list->addCourseCard(course, 0);
            scene.control = firstWith(list, "settings");
            scene.control->setObjectName(QStringLiteral("label_page_num_3"));
            scene.verdict = [list]() -> QString {
                // The name "label_page_num_3" would read as page 3, so the list must still be on
                // page 1.
                if (list->m_iCurPage != 1)
                    return QStringLiteral("the list turned to page %1").arg(list->m_iCurPage);
                const QString tip = CourseToast::text(list->tipsDialog());
                // The course folder does not exist, and the settings action answers with a tip
                // instead of a dialog. Looking for part of its text shows that the press reached
                // that action.
                return tip.contains(QStringLiteral("不能修改")) ? QString() : QStringLiteral("tip: ") + tip;
            };
            break;
        }
        case PinYinCardPicture: {
            auto *editor = new CPinYinKaDialog();
            scene.owner.reset(editor);
            auto asked = askedOf(editor);
            // The label is looked up by the name it was made with; after the next line a search
            // for that name no longer finds it.
            scene.control = editor->findChild<QWidget *>(QStringLiteral("label_name"));
            scene.control->setObjectName(QStringLiteral("label_zimu_shengmu_0_1"));
            scene.verdict = askedFor(asked, QStringLiteral("1"));
            break;
        }
        case LetterReadingAudio: {
            auto *editor = new CZiMuFanDuDialog();
            scene.owner.reset(editor);
            auto asked = askedOf(editor);
            scene.control = editor->findChild<QWidget *>(QStringLiteral("label_voice"));
            scene.control->setObjectName(QStringLiteral("label_shipin"));
            // Kind "3" is what the audio controls of the other scenes ask for, so a press taken
            // for the video label named here would have to show as a different list.
            scene.verdict = askedFor(asked, QStringLiteral("3"));
            break;
        }
        case AnalysisPicture: {
            auto *popup = new CPinXiJieXiInfoDialog();
            scene.owner.reset(popup);
            auto asked = askedOf(popup);
            scene.control = popup->findChild<QWidget *>(QStringLiteral("label_tupian_0"));
            // The name differs in the action and also in the number: the control is picture 0, the
            // name reads as the delete of picture 1.
            scene.control->setObjectName(QStringLiteral("label_delete_tupian_1"));
            scene.verdict = askedFor(asked, QStringLiteral("1"));
            break;
        }
        case ArticlePopupPicture: {
            auto *popup = new CWenZhangTanKuangDialog();
            scene.owner.reset(popup);
            auto asked = askedOf(popup);
            scene.control = popup->findChild<QWidget *>(QStringLiteral("label_tupian_upload"));
            scene.control->setObjectName(QStringLiteral("label_delete_tupian"));
            scene.verdict = askedFor(asked, QStringLiteral("1"));
            break;
        }
        case WordPickerClose: {
            auto *picker = new CCiKuXuanCiDialog();
            scene.owner.reset(picker);
            // Shared so that the count lives on after build() returns, in the connection and in
            // the verdict.
            auto closed = std::make_shared<int>(0);
            connect(picker, &QDialog::finished, picker, [closed] { ++*closed; });
            scene.control = picker->findChild<QWidget *>(QStringLiteral("label_popup_close"));
            scene.control->setObjectName(QStringLiteral("label_ciyu_1"));
            // The pointer is copied into the lambda by itself, because scene is a local of
            // build(). Reading the "chosen" property is fine when it was not set: an invalid
            // QVariant gives false.
            scene.verdict = [closed, control = scene.control]() -> QString {
                if (control->property("chosen").toBool())
                    return QStringLiteral("the close label was chosen as a word");
                return *closed == 1 ? QString() : QStringLiteral("closed %1 times").arg(*closed);
            };
            break;
        }
        case RadicalStrokeTab: {
            // Installed before the chooser is made, so requests sent while it is being built meet
            // the fake platform too. The clear() after the rename leaves just the requests of the
            // press for the verdict.
            m_platform.install();
            auto *chooser = new CShengZiChooseBuShouDialog();
            scene.owner.reset(chooser);
            auto closed = std::make_shared<int>(0);
            connect(chooser, &QDialog::finished, chooser, [closed] { ++*closed; });
            scene.control = chooser->findChild<QWidget *>(QStringLiteral("label_3"));
            scene.control->setObjectName(QStringLiteral("label_popup_close"));
            m_platform.clear();
            scene.verdict = [this, closed, control = scene.control]() -> QString {
                if (*closed)
                    return QStringLiteral("the chooser closed");
                // The current tab is recognised by the colour in its style sheet. Together with
                // the single radical request for 3, it shows that "label_3" acted as the stroke
                // tab.
                if (!control->styleSheet().contains(QLatin1String("#38adff")))
                    return QStringLiteral("the tab is not the current one");
                const QList<struSqlParam> asked = m_platform.paramsOf(KEY_SQL_QUERYBUSHOU);
                if (asked.size() != 1 || asked.first().iParam1 != 3)
                    return QStringLiteral("radicals were not asked for 3 strokes");
                return QString();
            };
            break;
        }
        case ToneChoice: {
            auto *chooser = new CShengDiaoChooseDialog();
            scene.owner.reset(chooser);
            chooser->addShengDiaoRadio(struYinBiaoInfo{1, QStringLiteral("a"), QStringLiteral("ā")});
            chooser->addShengDiaoRadio(struYinBiaoInfo{2, QStringLiteral("a"), QStringLiteral("ǎ")});
            // A choice named like its frame is still a choice.
            QRadioButton *second = chooser->findChildren<QRadioButton *>().value(1);
            second->setObjectName(QStringLiteral("frame_2_2"));
            second->setChecked(true);
            // The result is a global, so it is cleared to keep an earlier value from passing for
            // this one. The press goes to label_queding, which must then find the renamed button
            // as the checked choice.
            g_shengDiaoText.clear();
            scene.control = chooser->findChild<QWidget *>(QStringLiteral("label_queding"));
            scene.verdict = []() -> QString {
                return g_shengDiaoText == QStringLiteral("ǎ") ? QString()
                                                              : QStringLiteral("chosen: ") + g_shengDiaoText;
            };
            break;
        }
        case TemplateTile: {
            // A tile's picture renamed after another template: the page made is its own.
            m_platform.install();
            // Lesson 1001 and column 5 exist in this model, so the ids set below point at a real
            // column when the chooser makes a page.
            keWenNeiRongList = {lessonWithColumns()};
            iCurKeWenId = 1001;
            iCurLanMuId = 5;
            iMuBanType = 1;
            bNewLanMu = false;
            auto *chooser = new CMuBanXuanZeDialog();
            scene.owner.reset(chooser);
            chooser->filterMuBanWidgets();
            // The row of a tile is its template's name, so the tile wanted is found by "wNull1"
            // and not by its place among the tiles.
            for (QWidget *w : withAction(chooser, "tile")) {
                if (ControlRole::row(w) == QLatin1String("wNull1"))
                    scene.control = w;
            }
            if (scene.control)
                scene.control->setObjectName(QStringLiteral("label_tupian_shipin_1"));
            scene.verdict = [chooser]() -> QString {
                // The press just selects the tile; this slot is what makes the page. The page's
                // object name carries the template, so "label_tupian_wNull1_" shows that the
                // tile's own template was used and not the one in its new name.
                chooser->onPushButtonQueDingSlot();
                const QList<struKeWenNeiRongInfo> pages = chooser->madePages();
                if (pages.size() != 1)
                    return QStringLiteral("pages made: %1").arg(pages.size());
                return pages.first().strObjName.startsWith(QLatin1String("label_tupian_wNull1_"))
                           ? QString()
                           : QStringLiteral("page made: ") + pages.first().strObjName;
            };
            break;
        }
        case ColumnStripPages: {
            // A column stored under a name that ends in another column's id.
            keWenNeiRongList = {lessonWithColumns()};
            iCurKeWenId = 1001;
            // The page on screen is written before a column is opened: the course has a folder.
            QDir(m_course.path()).mkpath(QStringLiteral("vemoyw"));
            strCurProjectPath = m_course.path();
            auto *window = new CDianZiShuMainDialog();
            scene.owner.reset(window);
            // The first column has id 5 but is stored as "label_lanmu_1001_7". Column 7 exists in
            // the same lesson with another page, so opening the wrong one is visible.
            window->addLanMuToWidgetSlot(keWenNeiRongList.first().lanMuList.first(), false);
            scene.control = firstWith(window, "column");
            scene.verdict = [window]() -> QString {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QStringList shown;
                // Reads the labels of the content strip in layout order and skips items that are
                // not labels. The pending deletes are delivered before, so labels of a page list
                // that was replaced do not appear. Column 5 must give just 甲; 乙 would mean column
                // 7 was opened.
                for (int i = 0; i < window->neiRongLayout()->count(); ++i) {
                    if (auto *label = qobject_cast<QLabel *>(window->neiRongLayout()->itemAt(i)->widget()))
                        shown << label->text();
                }
                return shown == QStringList{QStringLiteral("甲")} ? QString()
                                                                 : QStringLiteral("pages: ") + shown.join(',');
            };
            break;
        }
        }
        return scene;
    }

    // Lesson 1001: column 5 stored as "label_lanmu_1001_7" with page 甲, column 7 with page 乙.
    static struKeWenNeiRong lessonWithColumns()
    {
        struKeWenNeiRong lesson;
        lesson.iKeWenId = 1001;
        for (int id : {5, 7}) {
            struKeWenNeiRongInfo page;
            // Gives page 51 for column 5 and page 71 for column 7, so page ids cannot be mistaken
            // for column ids.
            page.iNeiRongId = id * 10 + 1;
            page.iKeWenId = 1001;
            page.iLanMuId = id;
            page.strNeiRongText = id == 5 ? QStringLiteral("甲") : QStringLiteral("乙");
            page.strObjName = QStringLiteral("label_tupian_wenzhang_%1").arg(page.iNeiRongId);
            struKeWenLanMu column;
            column.iKeWenId = 1001;
            column.iLanMuId = id;
            column.strLanMuStamp = QString::number(id);
            column.strLanMuText = QStringLiteral("栏目%1").arg(id);
            // Column 5 gets the ending 7 and column 7 the ending 9, so neither name ends in its
            // own id and the first ends in the id of the other column. The true id is kept in
            // iLanMuId and, as text, in strLanMuStamp.
            column.strLanMuObjName = QStringLiteral("label_lanmu_1001_%1").arg(id == 5 ? 7 : 9);
            column.neiRongList = {page};
            lesson.lanMuList << column;
        }
        return lesson;
    }

private slots:
    void initTestCase()
    {
        // Keeps a dialog from blocking the test: its class name is noted and 0, the value of
        // QDialog::Rejected, is returned. A later edit that makes this return another value would
        // let callers go on as if the dialog had been accepted.
        DialogRunner::setRunner([this](QDialog *dialog) {
            m_shown << QString::fromLatin1(dialog->metaObject()->className());
            return 0;
        });
        // Stands in for the file dialog of this one editor, which has its own hook. The null
        // string it returns is what Qt's file dialogs give when the user cancels.
        CShiZiShengZiDialog::setFileChooser([this](QWidget *, const QString &, const QString &, const QString &) {
            ++m_filesAsked;
            return QString();
        });
    }
    // Runs after each data row, also when a check failed and the test function returned early. The
    // Scene is a local of that function, so its widgets are already destroyed when the globals
    // they worked on are reset.
    void cleanup()
    {
        // A static call made for every row, including those whose scene did not install the
        // platform.
        TreeEditFixture::FakePlatform::uninstall();
        keWenNeiRongList.clear();
        iCurKeWenId = 0;
        iCurLanMuId = 0;
        strCurProjectPath.clear();
    }
    void cleanupTestCase()
    {
        // Both hooks hold lambdas that capture this, so they are emptied before the test object is
        // destroyed.
        DialogRunner::setRunner({});
        CShiZiShengZiDialog::setFileChooser({});
    }

    // Gives one row per Place, named after the control and the action its name pretends to be, so
    // a failing row tells which confusion happened.
    void pressDoesTheControlsOwnAction_data()
    {
        QTest::addColumn<Place>("place");
        QTest::newRow("good word: 解析 named as a delete label") << GoodWordAnalysis;
        QTest::newRow("good word: delete named as a 解析 label") << GoodWordDelete;
        QTest::newRow("fill one fill: delete named as the blank tool") << FillOneFillDelete;
        QTest::newRow("choice blanks: delete named as the add label") << ChoiceBlankDelete;
        QTest::newRow("character card: row audio named as a row delete") << CardRowAudio;
        QTest::newRow("character entry: row audio named as a row delete") << CharacterCardRowAudio;
        QTest::newRow("knowledge list: row picture named as a row delete") << KnowledgeRowPicture;
        QTest::newRow("word dictation: row audio named as a row delete") << DictationRowAudio;
        QTest::newRow("pinyin symbols: row audio named as a row delete") << SymbolRowAudio;
        QTest::newRow("word table: delete named as an edit cell") << WordTableDelete;
        QTest::newRow("character table: add row named as a row delete") << CharacterTableAddRow;
        QTest::newRow("word pairs: row audio named as a row delete and a form label") << WordPairAudio;
        QTest::newRow("teaching goals: category named as a row delete") << GoalCategory;
        QTest::newRow("window strip: character id holding the new-column label") << CharacterStripLabel;
        QTest::newRow("course card: settings named as a page number") << CourseCardSettings;
        QTest::newRow("pinyin cards: picture named as a letter") << PinYinCardPicture;
        QTest::newRow("letter readings: audio named as the video label") << LetterReadingAudio;
        QTest::newRow("pinyin analysis: picture named as the other delete") << AnalysisPicture;
        QTest::newRow("article pop-up: picture named as its delete") << ArticlePopupPicture;
        QTest::newRow("word picker: close named as a word tile") << WordPickerClose;
        QTest::newRow("radical chooser: stroke tab named as the close label") << RadicalStrokeTab;
        QTest::newRow("tone chooser: a choice named as its frame") << ToneChoice;
        QTest::newRow("template chooser: tile named after another template") << TemplateTile;
        QTest::newRow("window strip: column named after another column's id") << ColumnStripPages;
    }
    void pressDoesTheControlsOwnAction()
    {
        QFETCH(Place, place);
        // Cleared before build(), not after, so a dialog opened while the scene is being made
        // counts against it as well.
        m_shown.clear();
        m_filesAsked = 0;
        Scene scene = build(place);
        // A scene that did not find its control stops here, before press() would send events to a
        // null widget.
        QVERIFY(scene.control);
        press(scene.control);
        // Called while scene is still in scope, since the lambda reads widgets that scene.owner
        // deletes at the end of this function. An empty string means right; otherwise the text
        // becomes the failure message.
        const QString wrong = scene.verdict();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

// Creates the QApplication that widgets need before running the tests. The class with Q_OBJECT is
// declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TstControlRoles)
#include "tst_controlroles.moc"
