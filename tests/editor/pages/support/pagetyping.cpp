/*
 * Holds sample data for page kinds and drives the text fields of a page editor. The tables are
 * looked up by page key, and a key they lack yields an empty value, which the tests read as
 * "nothing special". For typing, fields() lists what can be edited, a TextField reads or replaces
 * one text, and store() carries the form into the sub-page strip before the built page is read.
 * The list holds bare widget pointers, so it is good only while the form keeps its widgets.
 */
#include "pagetyping.h"

#include "cpageeditorbase.h"
#include "subpagestripeditor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextEdit>

QString PageTyping::pageFolder(const QString &key)
{
    // Every other key gets "page", tupian3 included, although its data has the same form as that
    // of tupian1.
    return key == "tupian1" ? "imgslide" : key == "tupian2" ? "imgList" : "page";
}

QHash<QString, QByteArray> PageTyping::pagesWithAnItem()
{
    const QByteArray card = R"(szData ={data_arr:[{font:["天","tiān",""],videoSrc:"",fontFx:[],bs:"",sy:["",""],sz_bg:"",)"
                            R"(jf:[["",""]],zc:[["<span class='main-color'>天</span>",""]],zj:["",""],by:"",sxts:["",""]}]})";
    const QByteArray table = R"(szData = {content:[{title:"会认的字",txt:[{order:"1",url:"",name:"打开链接",word:"春天"},]},]})";
    const QByteArray dictation = R"(txData={times:2,video:"",bg:"",songs:[""],contents:["春天"]};)";
    const QByteArray test = R"(txData={tx_bg:"",contents:["春天"],bg:""};)";
    const QByteArray goals = R"(mb_data = {zs:['认识生字'],qgtd: [""],zd: ['正确流利地朗读课文'],nd: [""],gc: [""],qgzt: [""],)"
                             R"(jxmb: [""],qt: [""],img:''})";
    const QByteArray letters = R"(findData={ybImg:[],words:[{py:[{font:"ā",vol:""},{font:"á",vol:""},],volume:"",},],modal:"",bg:"",})";
    // A run of members without braces or outer commas: the literals around each use in lianxi
    // supply the comma before and after it.
    const QByteArray sort = R"("grade":[{name:"一年级",index:0}],"keWen":[{name:"天地人",index:0}],)"
                            R"("nanDu":[{name:"简单",index:0}],"kaoDian":[{name:"字音",index:0}])";
    // Kinds that share a data form share one text. A kind not listed starts from an empty page in
    // the test.
    return {
        {"shengzi", card},
        {"ydShengzi", card},
        {"ydCiyubiao", R"(cyJson = {cyContent:[{num:"1",content:["春天","花朵"]},]})"},
        {"zici4", R"(findData = {words:[{font:"<span class='zc-py'>春<i>chūn</i></span>天",vol:""},],bg:"",)"
                  R"(fonts:[{font:"<a href='javascript:;' class='zc-py sz_idx '>春</a>",py:"chūn"},]})"},
        {"shuxie", R"(wData={words:[{font:"春",modal:{title:"指导内容",txt:["先横","后竖"],img:""},vol:""},]})"},
        {"shizibiao", table},
        {"ydShizibiao", table},
        {"tingxie", dictation},
        {"ydTingxie", dictation},
        {"ceyan", test},
        {"ydRendu", test},
        {"renzi", R"(txData = {songs:[[""],[]],fonts:[{name:"天",py:"tiān"},],words:[],fontLog:[],wordLog:[]})"},
        {"tianyitian", R"(lx_Data = {fill_txt: [{'answer':["天"],'content':['<ul></ul>空']},],result:["1：天"]})"},
        {"lianxi", R"(lx_Data={judge:{"title:":"判断题",)" + sort + R"(,"result":["正确"],"content":["“天”字读作tiān。"]},)"
                   R"(sel:{"type":1,"title":"单选题",)" + sort + R"(,"result":["A"],)"
                   R"("content":[{qus:"“地”的读音是（<span class='key_a'></span>）",ans:["dì","tiān"]}]},)"
                   R"(moreSel:{"title":"多选题","grade":[],"keWen":[],"nanDu":[],"kaoDian":[],"result":[],"content":[]},)"
                   R"(fill:{"type":1,"title":"填空题","grade":[],"keWen":[],"nanDu":[],"kaoDian":[],"result":[],"content":[]},)"
                   R"(sel_fill:{"title":"选择填空题","fill_txt":[],"result":[],}})"},
        {"tupian1", R"(slide_data = {slideArr: [{title:"看图识字",img:"",name:"天空"},],})"},
        {"tupian2", R"(imgShow_data={imgArr: [{title:"看图",img:"",name:"列表"},],})"},
        {"tupian3", R"(slide_data = {slideArr: [{title:"看图识字",img:"",name:"天空"},],})"},
        {"pingjiadan", R"(gridData={header:"我们的评价单",footer:"页脚",main:[{left:"认真倾听",content:["眼睛看着说话的人"]},]})"},
        {"ppbs", R"(bsData={img:"kou.png"})"},
        {"yinbiao", letters},
        {"ydYinbiao", letters},
        {"pinyin", R"(pData = [{img:"",py:["ba"]},])"},
        {"mubiao", goals},
        {"mubiao2", goals},
        {"nice", R"(ni_data = {word:["<span class='font_py'>春<i>chūn</i></span>暖花开",],redTxt:{title:'',redArr:[]}})"},
        {"ydMubiao", R"(frameHrefContent = {zs:[""],qgtd: [""],zd: [""],nd: [""],gc: [""],qgzt: [""],jxmb: [""],)"
                     R"(qt: ['认识生字','正确、流利地朗读课文'],})"},
        {"ydZiMuFanDu", R"(readingJson={item:[{txt:'a',readingSource:'a.mp4',readingSourceMp3:'a.mp3'},]})"},
        {"ydPinYinZiCi", R"(pyziciJson={item:[{start:"1",biaozhi:"5000001",content:[{pinyin:"",imgOrfont:"",txtmp3:"",)"
                         R"(sentenceMp3:"",txt:"天地,人天"},{pinyin:"tiān",imgOrfont:"天",txtmp3:"",sentenceMp3:"",txt:"天空来了。"}]},]})"},
        {"ydSpokenTwo", R"(spokenArrData = {spokenArr:[{content:"春天来了"},{content:"小草绿了"}]})"},
        {"ydPinyinKa", R"(pyJson={itemList:[{itemContent:['a','o','e']},{itemContent:['b','p','m','f']},],)"
                       R"(content:[{img:'images/sm.png',smContent:['b','p','m','f']},{img:'images/ym.png',smContent:['a','o','e']},)"
                       R"({img:'images/ztrd.png',smContent:['zhi','chi']}],itemTxt:[{symbols:'b',img:'images/',txt:'爸爸',songs:''},]})"},
    };
}

QHash<QString, QString> PageTyping::untyped()
{
    // A reason here still lets the test check that a visit keeps the file; only the typing is left
    // out.
    return {
        {"ppbs", "the page is a picture"},
        {"yinbiao", "the symbols come from the platform's dictionary, the rest are pictures, sounds and a video"},
        {"ydYinbiao", "the symbols come from the platform's dictionary, the rest are pictures, sounds and a video"},
        {"lianxi", "each question is typed in a dialog of its own"},
        {"ydZiMuFanDu", "the items are sounds and videos named by their files"},
        {"ydPinyinKa", "a card's word is typed after its letter is chosen in the letter table"},
    };
}

QHash<QString, QString> PageTyping::windowOnly()
{
    // A reason here skips the kind before its page is even loaded.
    return {
        {"ydPinYinZiCi", "its words are written in the order of the window's character strip, which the window builds "
                         "(tst_pinyinzici_standin)"},
    };
}

QString PageTyping::TextField::text() const
{
    // A cell is no widget of its own, so the table is kept with row and column, which stay -1 for
    // a line or a box. The item must exist; fields() lists only cells that have one.
    if (auto *table = qobject_cast<QTableWidget *>(widget))
        return table->item(row, column)->text();
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line->text();
    // The unchecked cast holds because fields() adds nothing but line edits, text boxes and table
    // cells.
    return static_cast<QTextEdit *>(widget)->toPlainText();
}

void PageTyping::TextField::setText(const QString &text) const
{
    // Texts go in and come out as plain text, so markup in the argument would show as characters.
    if (auto *table = qobject_cast<QTableWidget *>(widget))
        table->item(row, column)->setText(text);
    else if (auto *line = qobject_cast<QLineEdit *>(widget))
        line->setText(text);
    else
        static_cast<QTextEdit *>(widget)->setPlainText(text);
}

namespace {
// An empty key stands both for an editor without a strip and for a strip without sub-pages, so
// callers need one test for the two.
QString firstSubPage(SubPageStripEditor *strip)
{
    return strip && !strip->subPages().isEmpty() ? strip->subPages().first().key : QString();
}
} // namespace

QList<PageTyping::TextField> PageTyping::fields(CPageEditorBase *editor)
{
    auto *strip = dynamic_cast<SubPageStripEditor *>(editor);
    editor->builtPage();   // every item in place
    if (!firstSubPage(strip).isEmpty())
        strip->showSubPage(firstSubPage(strip));
    // Widgets given to deleteLater() remain children until their delete event is handled. Without
    // this, findChildren() could return rows already replaced, and the list would point to widgets
    // about to vanish.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<TextField> found;
    for (QWidget *field : editor->findChildren<QWidget *>()) {
        auto *line = qobject_cast<QLineEdit *>(field);
        auto *box = qobject_cast<QTextEdit *>(field);
        auto *table = qobject_cast<QTableWidget *>(field);
        // A field under a disabled parent counts as disabled too. Visibility is not asked, so
        // fields in a hidden part of the form are listed.
        if (!field->isEnabled())
            continue;
        if ((line && !line->isReadOnly()) || (box && !box->isReadOnly()))
            found << TextField{field};
        // The null check in the condition lets lines and boxes pass by the loop. A table of 2 rows
        // and 3 columns with all cells editable adds six entries, (0,0) to (1,2).
        for (int r = 0; table && r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                if (table->item(r, c) && (table->item(r, c)->flags() & Qt::ItemIsEditable))
                    found << TextField{field, r, c};
            }
        }
    }
    return found;
}

void PageTyping::store(CPageEditorBase *editor)
{
    auto *strip = dynamic_cast<SubPageStripEditor *>(editor);
    if (firstSubPage(strip).isEmpty())
        return;
    // This comes before the texts are collected, so that the first one already includes what was
    // just typed. The editor then gets the whole list, one text per sub-page in strip order.
    strip->storeSubPage(firstSubPage(strip));
    QStringList texts;
    for (const SubPageStripEditor::SubPage &page : strip->subPages())
        texts << page.text;
    editor->setStripTexts(texts);
}

// The text must be non-empty and not yet on the page, or the first field tried would seem to be
// written. On success it stays in the field; after a miss the old text is back.
bool PageTyping::typeInto(CPageEditorBase *editor, const QString &dataFile, const QString &text)
{
    for (const TextField &field : fields(editor)) {
        const QString was = field.text();
        field.setText(text);
        store(editor);
        // A file name the built page lacks gives empty bytes, which counts as a miss.
        if (QString::fromUtf8(editor->builtPage().value(dataFile)).contains(text))
            return true;
        // Restored and stored again before the next field is tried; otherwise the strip would keep
        // the text, and a later match could not be credited to one field.
        field.setText(was);
        store(editor);
    }
    return false;
}
