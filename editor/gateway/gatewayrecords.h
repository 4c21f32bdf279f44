#pragma once

// Rows of the platform SQL API as the gateway's reply parsers hand them out. Field names
// are the reply keys they are filled from. The records shared with the rest of the
// editor (users, courses, columns, characters, lesson texts) live in courserecords.h.

#include <QString>

#include "courserecords.h"

// One catalogue entry (grade, subject, term, publisher, lesson).
struct struIdName
{
    int id = 0;
    QString name;
};

// A word with its example sentence.
struct struShengCi
{
    QString shengci;
    QString zaoju;
};

// The publishing record of a project.
struct struFaBuCourse
{
    int id = 0;
    int project_id = 0;
    int status = 0;
    int xuebi = 0;
    QString result;
    QString create_time;
    QString update_time;
};

// One entry of the media catalogue; the upload catalogue fills the same record.
struct struMediaResource
{
    int ID = 0;
    int app_type = 0;
    QString km_name;
    int nian_ji = 0;
    int xue_qi = 0;
    int dan_yuan = 0;
    QString kw_name;
    QString module_name;
    int media_type = 0;
    int year = 0;
    QString media_name;
    int width = 0;
    int height = 0;
    QString file_type;
};

struct struMediaType
{
    int id = 0;
    QString name;
    int resource_id = 0;
};

// One page template: category, display name, picture, three addresses and folder.
struct struMuBanInfo
{
    int id = 0;
    int muban_type = 0;
    int muban_leixing_id = 0;
    QString muban_leixing;
    QString muban_mingcheng;
    QString muban_tupian;
    QString muban_url_1;
    QString muban_url_2;
    QString muban_url_3;
    QString muban_dir;
};

// One radical with its stroke count.
struct struBuShouInfo
{
    int id = 0;
    int bihuashu = 0;
    QString name;
    QString bushou;
};

// One pinyin letter; type is its group (initials, finals, whole syllables).
struct struPinYinZiMu
{
    int id = 0;
    int type = 0;
    QString zimu;
};

// One step of a column's task.
struct struTaskDetail
{
    int ID = 0;
    int module_id = 0;
    int user_id = 0;
    int detail_type = 0;
    QString remarks;
    QString pic_name;
    QString create_time;
    int to_user_id = 0;
    int status = 0;
    QString UserName;            // acting user
    QString toUserName;          // addressed user
};

struct struTaskStage
{
    int ID = 0;
    QString stage_name;
};

// The assignment of a column.
struct struTaskUser
{
    int user_id = 0;
    int module_id = 0;
    int create_user_id = 0;
};

// One phonetic symbol with its tone.
struct struYinBiaoInfo
{
    int id = 0;
    QString yinbiao;
    QString shengdiao;
};
