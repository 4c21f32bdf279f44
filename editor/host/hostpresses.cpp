/*
 * Turns a mouse press on one of the editor window's labels into the action behind it. The press is
 * first stored in the window, then matched by role: columns and pages go to the strips, characters
 * to the character strip, shapes to the slots helper, and each of these returns at once. What is
 * left is matched by object name against the window's own tools, in one if/else chain where the
 * first match wins. A name that matches nothing does nothing beyond the stored press.
 */
#include "hostpresses.h"

#include "cdianzishumaindialog.h"
#include "ui_cdianzishumaindialog.h"
#include "caddkewendialog.h"
#include "characterstrip.h"
#include "controlrole.h"
#include "cpageeditorbase.h"
#include "ctreewidget.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "hostslots.h"
#include "hoststrips.h"
#include "texttools.h"

#include <QLabel>
#include <QMouseEvent>

// Both pointers are used before any test, so the caller must pass a real object and event.
void HostPresses::press(CDianZiShuMainDialog *h, QObject *watched, QMouseEvent *event)
{
    // Stored before any dispatch, so the handlers called below already find this press in the
    // window. The position is relative to the watched object, not to the window.
    h->m_lastMousePos = event->pos();
    h->m_lastMouseObject = watched->objectName();
    // The strips' labels say what they are; their names carry ids and page keys from files.
    const QString action = ControlRole::action(watched);
    // Roles are tested before names because a strip label's name comes from course data: a page
    // stored under the name "label_baocun" must open as a page, not save the course.
    if (action == QLatin1String(HostStrips::kColumnAction)) {
        h->m_strips->lanMuPressed(qobject_cast<QLabel *>(watched), event->pos());
        return;
    }
    if (action == QLatin1String(HostStrips::kPageAction)) {
        h->m_strips->neiRongPressed(qobject_cast<QLabel *>(watched), event->pos());
        return;
    }
    if (action == QLatin1String(CharacterStrip::kCharacterAction)) {
        h->m_charStrip->shengZiPressed(qobject_cast<QLabel *>(watched));
        return;
    }
    if (action == QLatin1String(HostSlots::kShapeAction)) {
        // The row given to a shape label in initTuPianComboBox is its index there, 0 to 2, and
        // arrives here as the shape number.
        h->m_slots->chooseTuPianShape(ControlRole::rowNumber(watched));
        return;
    }

    // Only labels without one of the four roles get this far. The comparison is exact and
    // case-sensitive, so renaming a label in the form silently cuts it off from its action.
    const QString name = watched->objectName();
    auto is = [&name](const char *n) { return name == QLatin1String(n); };
    // True when the tree has a current item other than the "about us" item. The null test comes
    // first, and both branches that add to the tree depend on it.
    auto treeItemChosen = [h] {
        return h->ui->treeWidget->pCurrentItem && h->ui->treeWidget->pCurrentItem != h->ui->treeWidget->m_aboutUsItem;
    };

    if (is("label_ce_tupian")) {
        h->uploadResourceFileSlot(QStringLiteral("backgroundImg"), 1, 0);
    } else if (is("label_ce_danyuan")) {
        if (treeItemChosen()) {
            h->ui->treeWidget->addDanYuanItem();
            h->ui->frame_caozuo->hide();
        } else {
            DialogRunner::showNotice(CDianZiShuMainDialog::tr("请选择单元或者目录"));
        }
    } else if (is("label_ce_kewen")) {
        h->ui->frame_caozuo->hide();
        if (treeItemChosen()) {
            // The tree keeps one dialog and shows it again for each new lesson, so it is reset
            // before it opens.
            h->ui->treeWidget->m_pAddKeWenDialog->resetAddKeWenDialog();
            DialogRunner::exec(h->ui->treeWidget->m_pAddKeWenDialog);
        } else {
            DialogRunner::showNotice(CDianZiShuMainDialog::tr("请选择单元或者目录"));
        }
    } else if (is("label_new") || is("label_add_content")) {
        // Set before the chooser is asked for, because HostSlots::showMuBanXuanZeDlg reads it:
        // true means a new column, false (see label_add_neirong) means more pages in the current
        // one.
        bNewLanMu = true;
        h->showMuBanXuanZeDlg();
    } else if (is("label_import_data")) {
        h->m_textTools->importData();
    } else if (is("label_clear_geshi")) {
        h->m_textTools->pasteWithoutFormat();
    } else if (is("label_add_shengdiao")) {
        h->addShengDiaoToEdit(QString());
    } else if (is("label_muban")) {
    } else if (is("label_dakai") || is("label_dakai_pic")) {
        h->openProjectFolder();
    } else if (is("label_yulan") || is("label_yulan_pic")) {
        h->previewCourse();
    } else if (is("label_baocun") || is("label_baocun_pic")) {
        h->saveToDisk();
    } else if (is("label_zhuye") || is("label_zhuye_pic")) {
        h->closeEditor();
    } else if (is("label_xiangqing")) {
        h->showTaskDetails();
    } else if (is("label_manager_tijiao")) {
        // What is sent is what is on disk.
        if (h->leave(CDianZiShuMainDialog::Leaving::ToFiles))
            emit h->shangChuanKeChengSignal();
    } else if (is("label_xiazai")) {
        emit h->xiazaiKeChengSignal();
    } else if (is("label_zhipai")) {
        h->assignTask();
    } else if (is("label_lingqu")) {
        emit h->lingquKeChengSignal();
    } else if (is("label_tijiao")) {
        // What is sent is what is on disk.
        if (h->leave(CDianZiShuMainDialog::Leaving::ToFiles))
            emit h->tijiaoKeChengSignal();
    } else if (is("label_add_sz")) {
        h->m_charStrip->addSubPage();
    } else if (is("label_font_pinyin")) {
        h->m_slots->greyPinYinText(true);
    } else if (is("label_cancel_font_pinyin")) {
        h->m_slots->greyPinYinText(false);
    } else if (is("label_kongge")) {
        h->addKongGeToEdit();
    } else if (is("label_xiahuaxian_shuru")) {
        h->addXiaHuaXianToEdit();
    } else if (is("label_fuxuankuang")) {
        h->m_slots->addFuXuanKuangToEdit();
    } else if (is("label_add_shengzi")) {
    } else if (is("label_add_pinyin")) {
        h->addPinYinToEdit();
    } else if (is("label_add_yuandian")) {
        h->addYuanDianToEdit();
    } else if (is("label_tanchuang_wenzhang")) {
        h->addTanChuangToEdit();
    } else if (is("label_block_tupian")) {
        // The editor names the target key of its picture block ("blockTuPian", "ydMuBiao").
        if (CPageEditorBase *editor = h->m_textTools->shownEditorWith(CPageEditorBase::PictureBlockTool)) {
            const QString key = editor->textToolKey(CPageEditorBase::PictureBlockTool);
            // An editor may offer the tool and still give no key; without a target key nothing is
            // uploaded.
            if (!key.isEmpty())
                h->uploadResourceFileSlot(key, 1, 0);
        }
    } else if (is("label_add_delete_shengzi")) {
    } else if (is("label_add_red")) {
        h->addRedToEdit();
    } else if (is("label_delete_red")) {
        h->deleteRedToEdit();
    } else if (is("label_xiahuaxian")) {
        h->toggleXiaHuaXianToEdit();
    } else if (is("label_add_neirong")) {
        bNewLanMu = false;
        h->showMuBanXuanZeDlg();
    }
}
