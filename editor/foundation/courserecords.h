#pragma once

// Plain value records shared by the editor, its dialogs and its page editors.
// Field order matters: some readers fill or read records by position.

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One page of a column.
struct struKeWenNeiRongInfo
{
    QString strText1;
    int iNeiRongId = 0;          // numeric suffix of strObjName
    QString strNeiRongText;      // page title
    QString strObjName;          // "label_tupian_" + page key + "_" + id
    int iVariant = 0;            // template variant of the page type
    int iNeiRongIndex = 0;       // 0-based place among the column's pages
    QString strHtmlSubDir;       // page folder part 2, ends with "/"
    QString strLeiXing;          // page key, set by the page dispatch
    QString strHtmlDir;          // page folder part 1: template folder + stamp
    int iKeWenId = 0;
    QString strText11;
    int iLanMuId = 0;
    QString strText13;
};

// One column of a lesson.
struct struKeWenLanMu
{
    QString strText1;
    QString strLanMuStamp;       // column id as text
    int iKeWenId = 0;
    int iLanMuId = 0;
    QString strLanMuText;        // column name
    QString strText6;
    QString strLanMuObjName;     // "label_lanmu_" + lesson id + "_" + column id
    int iLanMuIndex = 0;         // 1-based position in the lesson
    int iStatus = 0;
    QString strRemarks;
    QString strCreateTime;       // "yyyy-MM-dd HH:mm:ss"
    int iStageId = 0;
    QList<struKeWenNeiRongInfo> neiRongList;
    bool bFromMuBan = false;     // the column carries its pages
    int iTaskUserId = 0;         // user of the newest task assignment, 0 none
    QString strLanMuImg;
};

// An entry of a course file that names nothing the editor can read (no id after its last
// "/"): kept as the literal it was, with the number of readable entries before it, so that
// the next save writes it back where it stood.
struct struKeptEntry
{
    int iBefore = 0;
    QString strLiteral;
    bool operator==(const struKeptEntry &o) const { return iBefore == o.iBefore && strLiteral == o.strLiteral; }
};

// One lesson with its columns.
struct struKeWenNeiRong
{
    int iProjectId = 0;
    QString strText2;
    int iKeWenId = 0;
    QString strKeWenName;
    QString strText5;
    QString strRemarks;
    QString strCreateTime;
    QList<struKeWenLanMu> lanMuList;
    bool bInFrame = false;       // named with a non-empty "time" in the frame file
    QList<struKeptEntry> keptItems; // frame file column entries that could not be read
};

// One unit of the course tree, for the link and task pickers.
struct struDanYuanInfo
{
    QString strText1;
    int iDanYuanNo = 0;          // 1-based place among the units
    QString strDanYuanTitle;
    QList<QString> keWenTitleList;
    QList<QString> keWenIdList;  // decimal text, same order as the titles
};

// One user; also one project member.
struct struUserInfo
{
    int UserID = 0;
    QString UserName;
    int UserLimit = 0;
};

// Last local project path of a user.
struct struProjectPath
{
    int ID = 0;
    int UserID = 0;
    int project_id = 0;
    QString project_path;
};

// One course project (a row of the course table with joined names).
struct struProjectCourse
{
    int ID = 0;
    int project_id = 0;
    int nianji_id = 0;
    int xueqi_id = 0;
    int kemu_id = 0;
    int chubanshe_id = 0;
    QString nianji_name;
    QString xueqi_name;
    QString kemu_name;
    QString chubanshe_name;
    int created_user_id = 0;
    int leader_user_id = 0;
    QString name;                // also the name of the project folder
    QString leader_userName;
    QString summary;
    QString complete_time;
    int iValue17 = 0;
    int course_status = 0;       // 0 normal, 1 deleted, 2 template
    int shangJiaStatus = 0;      // 1 published
    QString pic;
    QString project_path;        // local folder holding the project folder
    QDateTime dtValue22;
    QString create_time;
    QString update_time;
    QDateTime dtValue25;
    QString strText26;
    QList<struUserInfo> projectUserList;
    QString strText28;
    int ziyuan_leixing = 0;      // 1 PC course, 2 mobile course
    int plan_time = 0;           // planned working hours
    int status = 0;              // the course row's status, not course_status
    QString leader_time;
};

// One new character: the dictionary row with the card's own fields.
struct struShengZiInfo
{
    int id = 0;
    QString shengzi;
    QString duyin;
    QString jieshi;
    QString yinxu;
    QString jinyizi;
    QString fanyizi;
    QString bianyongzi;
    QString tongyinzi;
    QString bihua;
    QString shiyi;
    QString shiyiWave;
    QString zaoju;
    QString zaojuWave;
    QString bushou;
    QString jiegou;
    QString jifa;
    QStringList jifaList;
    QStringList jifaPicList;
    QString shuxietishi;
    QString shuxietishiWave;
    QString zuci;
    QStringList zuciList;
    QStringList zuciWaveList;
    QStringList bianyongList;
    QString bishunPic;
    QString duyinWave;
    QString shipinVideo;
    QString tupian;
    int iValue30 = 0;
    int iValue31 = 0;
    QString strText32;
};

// One character, word or symbol entry of a word or phonetic page.
// Each page uses the fields in its own way; the names follow the data-file keys.
struct struZiCiInfo
{
    QString font;
    QString py;
    QString img;
    QStringList txt;
    QString vol;
};

// The classification of one exercise question.
struct struTiMuInfo
{
    QString strNianJi;
    QString strKaoDian;
    QString strNanDu;
    QString strKeWen;
    QString strLeiXing;
    int iNianJiIndex = 0;
    int iKaoDianIndex = 0;
    int iNanDuIndex = 0;
    int iKeWenIndex = 0;
    int iLeiXing = 0;
};

// One pop-up of a mark in an edited text.
struct struTanKuangInfo
{
    int dataIndex = 0;           // number of the mark, 0 when a file gives none
    QString name;
    QStringList iconArr;         // text lines, empty lines included
    QString img;
    QString nIndex;
};

// One text block with the pop-ups of its marks.
struct struWenZhangInfo
{
    QString align;
    QString content;
    QList<struTanKuangInfo> iconTxt;
    QString img;
};

// One lesson text or reading material of the import dialog.
struct struKeWenZiLiao
{
    int id = 0;
    QString grade;
    QString kw_name;
    QString title;
    QString Content;
};

Q_DECLARE_METATYPE(struKeWenNeiRongInfo)
Q_DECLARE_METATYPE(struKeWenLanMu)
Q_DECLARE_METATYPE(struKeWenNeiRong)
Q_DECLARE_METATYPE(struKeptEntry)
