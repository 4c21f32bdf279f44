/*
 * Carries what the word pages with an introduction picture share: the row layout, the supplement
 * and the picture whose side selects the page folder. The constructor can only make empty blocks,
 * so a subclass calls setUpIntroPage after building its form and before adding rows. Presses then
 * go through introPressed and uploaded files through introPlaced; both return false for what is
 * not theirs, so that the subclass can go on with its own controls.
 */
#include "cwordintropageeditor.h"

#include "flowlayout.h"
#include "pagelayouttools.h"
#include "wordlooks.h"

#include <QLabel>
#include <QTextEdit>

namespace {

const QString kSupplementEmpty = QStringLiteral(
    "#label_upload_buchong{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_n.png);}"
    "#label_upload_buchong:hover{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_s.png);}");

} // namespace

CWordIntroPageEditor::CWordIntroPageEditor(const QString &key, const QString &family, QWidget *parent)
    : CWordPageEditor(key, QStringLiteral("label_yidong_"), DragGrid{1, 48, 1}, parent)
    , m_intro(this, nullptr, nullptr, nullptr, nullptr, key, family)
    , m_supplement(this, nullptr, nullptr, nullptr, key)
    , m_family(family)
{
}

void CWordIntroPageEditor::setUpIntroPage(QWidget *rowArea, const QString &supplementRemovedLook,
                                          const QString &introRemovedLook)
{
    // Gives null for a name the form lacks, and the results are used below without a test, so a
    // form has to define these labels and "textEdit_buchong" under exactly these names.
    auto label = [this](const char *name) { return findChild<QLabel *>(QLatin1String(name)); };
    auto *supplementText = findChild<QTextEdit *>(QStringLiteral("textEdit_buchong"));
    m_rowArea = rowArea;
    m_supplementRemovedLook = supplementRemovedLook;
    m_introRemovedLook = introRemovedLook;
    // Replaces the block made without widgets in the constructor, now that the form's labels
    // exist.
    m_intro = IntroPictureBlock(this, label("label_upload_tupian"), label("label_delete_jieshao_tupian"),
                                label("label_left_tupian"), label("label_right_tupian"), pageKey(), m_family);
    m_supplement = SupplementBlock(this, supplementText, label("label_upload_buchong"),
                                   label("label_delete_buchong_tupian"), pageKey());
    for (const char *name : {"label_add_ciyu", "label_upload_buchong", "label_upload_tupian", "label_left_tupian",
                             "label_right_tupian"})
        label(name)->installEventFilter(this);
    label("label_delete_buchong_tupian")->hide();
    label("label_delete_jieshao_tupian")->hide();
    supplementText->installEventFilter(this);
    m_flowLayout = new FlowLayout(rowArea, 0, 10, 10);
    m_font.setPointSize(12);
    m_intro.setSide(0);
}

QList<QWidget *> CWordIntroPageEditor::rows()
{
    // Whoever asks for the rows gets every row in place.
    m_staged.placeAll();
    return PageLayoutTools::widgets(m_flowLayout);
}

void CWordIntroPageEditor::clearFlowLayout()
{
    // Queued rows are dropped first, or they could still be placed into the cleared layout. The
    // drag and the audio pointers are reset because they may refer to rows about to go.
    m_staged.drop();
    m_drag.clear();
    m_audioLabel = m_audioDeleteLabel = nullptr;
    m_staged.clearLater(m_flowLayout);
}

void CWordIntroPageEditor::resetPage()
{
    clearFlowLayout();
}

void CWordIntroPageEditor::switchVariant(int variant)
{
    // The number goes both into the folder name and into the move: 1 without a picture, 2 for
    // right, 3 for left.
    movePageFolder(m_intro.variantFolder(variant), variant);
}

bool CWordIntroPageEditor::introPressed(const QString &name)
{
    // The form's own labels, by their whole name: a row's control never passes for one.
    if (name == QLatin1String("label_upload_buchong")) {
        requestMediaFile(QStringLiteral("addPicBuChong"), pageKey(), 1, 0);
    } else if (name == QLatin1String("label_upload_tupian")) {
        // Reset before the request, since introPlaced may set it while requestMediaFile is still
        // running; a value left from an earlier upload would switch the variant even if no file
        // was chosen.
        m_introPlaced = false;
        requestMediaFile(QStringLiteral("addPicJieShao"), pageKey(), 1, 0);
        // Placed before the request returned: the new picture shows on the left.
        if (m_introPlaced) {
            m_intro.setSide(3);
            switchVariant(3);
        }
    } else if (name == QLatin1String("label_delete_buchong_tupian")) {
        m_supplement.removePicture(m_supplementRemovedLook);
    } else if (name == QLatin1String("label_delete_jieshao_tupian")) {
        // The picture goes first, then the page moves to variant 1, the one without a picture.
        m_intro.remove(m_introRemovedLook);
        switchVariant(1);
    } else if (name == QLatin1String("label_left_tupian") || name == QLatin1String("label_right_tupian")) {
        const int side = name == QLatin1String("label_left_tupian") ? 3 : 2;
        // Without a picture there is no side to choose, so the press counts as handled but changes
        // nothing.
        if (m_intro.shows()) {
            m_intro.setSide(side);
            switchVariant(side);
        }
    } else {
        return false;
    }
    return true;
}

bool CWordIntroPageEditor::introPlaced(const QString &tag, const QString &path, const QString &name)
{
    if (tag == QLatin1String("addPicBuChong")) {
        m_supplement.placed(path, name);
    } else if (tag == QLatin1String("addPicJieShao")) {
        m_intro.placed(path, name);
        // Tells a waiting introPressed that the picture arrived before its request returned.
        m_introPlaced = true;
    } else {
        return false;
    }
    return true;
}

void CWordIntroPageEditor::showIntroPage(const QStringList &txt, const QString &modalImg, const QString &bg,
                                         const QString &dataFile)
{
    m_supplement.show(txt, modalImg, kSupplementEmpty);
    m_intro.showName(bg, WordLooks::uploadImage());
    // The side is not among the values read from the page data; it comes from the path of the data
    // file, where a folder such as "/find/find3/" stands for left.
    m_intro.sideFromFolder(dataFile);
}
