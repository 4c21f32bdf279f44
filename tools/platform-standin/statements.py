"""The statements the web API runs: those of the request codes' known shapes, nothing else.

The platform's SQL API takes a whole statement from its caller. Like the real platform should, the
stand-in runs a statement only when its shape is one the programs send (one per request code, with
the optional filters the code may add): the statement is lexed as MySQL does, its literals become
placeholders ('?' for a quoted text, # for a number), and the result must equal a known shape of
the Library (and, for a write, of the Type). Anything else (another table, another column, a second
statement, a comment, a sub-select of its own) is refused before it reaches the database.

Shapes are written as the statements are, with 0 for a number, '?' for a text, [[ ... ]] around
an optional part and [[ ... ]]* around a part that may repeat. A new request code adds its shape
here.
"""

import re

COURSE_COLUMNS = (
    "SELECT t1.ID,t1.project_id,t1.`name`,t6.UserName as leader_userName,t1.summary,t1.`status`,t1.pic,"
    "t1.create_time,date_format(t1.update_time,'?') as update_time, t1.created_user_id, "
    "t1.leader_user_id, t1.project_path,t1.nianji_id,t1.xueqi_id,t1.kemu_id,t1.chubanshe_id, t2.`name` as "
    "nianji_name, t3.`name` as xueqi_name, t4.`name` as kemu_name, t5.`name` as chubanshe_name, "
    "t1.ziyuan_leixing, t1.complete_time")
COURSE_JOINS = (
    " FROM js_course_t t1 LEFT JOIN js_nianji_info t2 on t1.nianji_id = t2.id LEFT JOIN js_xueqi_info t3 on "
    "t1.xueqi_id = t3.id  LEFT JOIN js_kemu_info t4 on t1.kemu_id = t4.id LEFT JOIN js_chubanshe_info t5 on "
    "t1.chubanshe_id = t5.id LEFT JOIN pf_users t6 on t6.UserID = t1.leader_user_id ")
MEDIA_FILTERS = ("[[ and app_type = 0]][[ and km_name = '?' ]][[ and nian_ji = 0]][[ and xue_qi = 0]]"
                 "[[ and dan_yuan = 0]]")

# (request code, Library, Type ("" for a read), shape)
SHAPES = [
    # resource library, reads
    (6000, '2', '', "SELECT id, shengzi, duyin, jieshi, jinyizi, fanyizi, bianyongzi, tongyinzi, bihua, bushou, "
                    "jiegou, jifa, shuxietishi,zuci,zaoju FROM shengzi_sum where FIND_IN_SET ( shengzi, '?' )"),
    (6001, '2', '', "SELECT id, bushou, `name`, bihuashu from bushou_info where bihuashu = 0"),
    (6002, '2', '', "SELECT id,muban_type, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian,"
                    "muban_url_1, muban_url_2, muban_url_3, muban_dir from muban_xuanze where `status` = 0 "
                    "[[ and muban_leixing_id = 0 ]][[ and muban_type = 0 ]]"),
    (6003, '2', '', "SELECT id, muban_leixing_id, muban_leixing, muban_mingcheng, muban_tupian, muban_url_1, "
                    "muban_url_2, muban_url_3, muban_dir from muban_xuanze where muban_tupian = '?'"),
    (6004, '2', '', "SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1[[ and yinbiao = '?']]"),
    (6005, '2', '', "select shengci, zaoju from shengci_sum where shengci like '?' ORDER BY zaoju desc"),
    (6006, '2', '', "SELECT id, grade, kw_name, Content from kw_txt where kw_name = '?'[[ and grade = '?' ]]"),
    (6007, '2', '', "SELECT id, grade, kw_name, title, Content from kw_ziliao where title = '?'"
                    "[[ and grade = '?' ]]"),
    (6008, '2', '', "SELECT title from kw_ziliao where title like '?'[[ and grade = 0 ]]"),
    (6008, '2', '', "SELECT kw_name from kw_txt where kw_name like '?'[[ and grade = 0 ]]"),
    (6009, '2', '', "SELECT id, `name`, resource_id, type_id from media_type_t where type_id = 0 "
                    "ORDER BY resource_id"),
    (6010, '2', '', "SELECT DISTINCT dan_yuan as id from media_resource_t"),
    (6010, '2', '', "SELECT DISTINCT `year` as id from media_resource_t"),
    (6010, '2', '', "SELECT DISTINCT kw_name as id from media_resource_t where 1=1" + MEDIA_FILTERS
                    + " ORDER BY ID"),
    (6010, '2', '', "SELECT DISTINCT module_name as id from media_resource_t where 1 = 1" + MEDIA_FILTERS
                    + "[[ and kw_name = '?']]"),
    (6011, '2', '', "SELECT ID, app_type, km_name, nian_ji, xue_qi, dan_yuan, kw_name, module_name, media_type, "
                    "`year`, media_name, width, height, file_type from media_resource_t where 1=1"
                    "[[ and app_type = 0 ]][[ and km_name = '?']][[ and nian_ji = 0 ]][[ and xue_qi = 0 ]]"
                    "[[ and dan_yuan = 0 ]][[ and kw_name = '?' ]][[ and module_name = '?' ]]"
                    "[[ and media_type = 0 ]][[ and `year` = 0 ]][[ and media_name like '?' ]]"),
    (6012, '2', '', "SELECT ID, type, file_name, file_type from upload_resource_t where 1=1 and type = 0"),
    (6055, '2', '', "SELECT id, type, zimu from pinyin_zimu"),

    # platform database, reads
    (6016, '1', '', "SELECT id, project_id, `status`, xuebi, ftp_path, result, create_time, update_time "
                    "from js_fabu_course where project_id = 0"),
    (6017, '1', '', "select id, name from js_nianji_info"),
    (6018, '1', '', "select id, name from js_kemu_info"),
    (6019, '1', '', "select id, name from js_xueqi_info"),
    (6020, '1', '', "select id, name from js_chubanshe_info"),
    (6021, '1', '', "SELECT t1.id as grade_id, t1.`name` as gradeName, t2.id as kewen_id, t2.`name` as kewenName "
                    "from js_nianji_info t1 INNER JOIN js_kewen_info t2 on t1.id = t2.grade_id where t1.id = 0"),
    (6022, '1', '', COURSE_COLUMNS + ", t1.`status` as shangJiaStatus, t1.`course_status`" + COURSE_JOINS
                    + "WHERE course_status = 0 and leader_user_id = 0 [[ and t1.nianji_id = 0 ]]"
                    "[[ and t1.xueqi_id = 0 ]][[ and t1.kemu_id = 0 ]][[ and t1.chubanshe_id = 0 ]]"
                    "[[ and t1.ziyuan_leixing = 0 ]][[ and t1.`name` like '?']] ORDER BY update_time DESC "),
    (6029, '1', '', "SELECT UserLimit from pf_users where UserID = 0"),
    (6031, '1', '', "SELECT DISTINCT project_id, user_id, userName, userLimit from js_project_user_t t1 "
                    "LEFT JOIN pf_users t2 on t1.user_id = t2.UserID where project_id = 0"),
    (6032, '1', '', "SELECT UserID, UserName, UserLimit from pf_users where UserStatus = 1 and UserType = 3"),
    (6039, '1', '', "select course_id, module_id, `name`, `status`, stage_id from js_page_t "
                    "where module_id in ( '?'[[,'?']]* )"),
    (6042, '1', '', "SELECT user_id, module_id, create_user_id, create_time from js_task_user_t where "
                    "module_id = 0 order by create_time desc LIMIT 0, 1"),
    (6044, '1', '', "SELECT ID, stage_name from js_task_stage_t"),
    (6048, '1', '', "SELECT DISTINCT(module_id),t1.user_id, t1.detail_type, t1.to_user_id, t1.remarks, "
                    "t1.`status`, t1.pic_name,t1.create_time, t2.UserName, t3.UserName as toUserName, t1.ID "
                    "from js_task_detail_t t1 LEFT JOIN pf_users t2 on t1.user_id = t2.UserID LEFT JOIN pf_users "
                    "t3 on t1.to_user_id = t3.UserID where t1.module_id = 0 ORDER BY t1.create_time, "
                    "t1.detail_type "),
    (6051, '1', '', "SELECT ID, UserID, project_id, project_path from js_project_path where userID = 0 and "
                    "project_id = 0 order by update_time desc limit 0, 1"),
    (6054, '1', '', COURSE_COLUMNS + COURSE_JOINS + "WHERE course_status = 2 "),
    (6058, '1', '', COURSE_COLUMNS + COURSE_JOINS + "WHERE t1.project_id = 0 "),
    (6057, '1', '', "SELECT count(*) as uploadCount from js_course_t where created_user_id = 0 and "
                    "`status` = 1 and course_status = 0"),

    # platform database, inserts
    (6023, '1', '1', "insert into js_course_t( project_id, `name`, summary, pic, create_time, update_time, "
                     "created_user_id, leader_user_id, project_path, nianji_id, xueqi_id, kemu_id, chubanshe_id,"
                     "ziyuan_leixing, `status`, course_status ) values( 0,'?','?','?','?','?',0,0,'?',0,0,0,0,0,0,0 )"),
    (6030, '1', '1', "insert into js_project_user_t( project_id, user_id, create_time ) values( 0,0,'?' )"),
    (6035, '1', '1', "insert into js_module_t( project_id, course_id, `name`, remarks, create_time, "
                     "create_user_id, `status` ) values( 0,0,'?','?','?',0,0 )"),
    (6037, '1', '1', "insert into js_page_t( course_id, module_id, `name`,`status`, remarks, create_time, "
                     "create_user_id, stage_id ) values( 0,0,'?',0,'?','?',0,0 )"),
    (6040, '1', '1', "insert into js_task_user_t( user_id, module_id, create_user_id, create_time, remarks ) "
                     "values( 0,0,0,'?','?' )"),
    (6045, '1', '1', "insert into js_task_stage_t( stage_name, create_time ) values( '?','?' )"),
    (6047, '1', '1', "insert into js_task_detail_t( module_id, user_id, to_user_id, remarks, pic_name, status, "
                     "create_time, detail_type ) values( 0,0, 0,'?','?',0,'?',0 )"),
    (6050, '1', '1', "insert into js_project_path ( UserID, project_id, project_path, update_time ) "
                     "values(0,0,'?','?')"),

    # platform database, deletes
    (6034, '1', '2', "DELETE tb_a from js_project_user_t as tb_a INNER JOIN (SELECT id from js_project_user_t "
                     "where project_id = 0 and user_id = 0 ) as tb_b on tb_b.id = tb_a.id;"),
    (6049, '1', '2', "delete from js_task_detail_t where ID = 0"),

    # platform database, updates
    (6024, '1', '3', "update js_course_t set `name` = '?', summary = '?', pic= '?', created_user_id= 0, "
                     "leader_user_id= 0, nianji_id = 0, xueqi_id = 0, kemu_id = 0, complete_time = '?', "
                     "Member = 0 where project_id = 0 and SHA2(CONVERT(IFNULL(`name`, '?') USING utf8mb4), 0) = '?' "
                     "and SHA2(CONVERT(IFNULL(summary, '?') USING utf8mb4), 0) = '?' and "
                     "SHA2(CONVERT(IFNULL(pic, '?') USING utf8mb4), 0) = '?' "
                     "and IFNULL(nianji_id, 0) = 0 and IFNULL(xueqi_id, 0) = 0 and IFNULL(kemu_id, 0) = 0 "),
    (6025, '1', '3', "update js_course_t set project_path = '?' where project_id = 0 "),
    (6033, '1', '3', "update js_course_t set leader_user_id = 0, leader_time = '?' where project_id = 0"),
    (6036, '1', '3', "update js_module_t set `name` = '?', `status` = 0 where course_id = 0 "),
    (6038, '1', '3', "update js_page_t set `status` = 0 , stage_id = 0 where module_id = 0 "),
    (6038, '1', '3', "update js_page_t set `status` = 0 ,`name` = '?' where module_id = 0 "),
    (6041, '1', '3', "update js_task_user_t set user_id = 0 where module_id = 0"),
    (6052, '1', '3', "update js_course_t set update_time = '?' where project_id = 0"),
    (6056, '1', '3', "update js_course_t set `status` = 0 , `course_status` = 0, complete_time = '?' "
                     "where project_id = 0"),
]

# Something no shape holds: a token that stands for a comment, a double-quoted text, a variable, ...
_FOREIGN = '\x00'
_PUNCTUATION = '(),=;*.'


def normalize(sql):
    """The statement's shape: literals as '?' and #, lower case, one space between words, none
    around punctuation. Lexed left to right as MySQL lexes, so a quote inside a comment or another
    kind of literal cannot hide text from the comparison."""
    out = []
    i, n = 0, len(sql)
    while i < n:
        c = sql[i]
        if c == "'":
            j = i + 1
            while j < n:
                if sql[j] == '\\':
                    j += 2
                    continue
                if sql[j] == "'":
                    if j + 1 < n and sql[j + 1] == "'":
                        j += 2
                        continue
                    break
                j += 1
            if j >= n:
                return _FOREIGN          # unterminated text
            out.append(" '?' ")
            i = j + 1
        elif c == '`':
            j = sql.find('`', i + 1)
            if j < 0:
                return _FOREIGN
            name = sql[i + 1:j]
            if not re.fullmatch(r'[A-Za-z_][A-Za-z0-9_]*', name):
                return _FOREIGN
            out.append(name.lower())
            i = j + 1
        elif c in '"#@$\\' or sql.startswith('--', i) or sql.startswith('/*', i):
            return _FOREIGN
        elif c.isdigit() and not (out and re.search(r'[A-Za-z0-9_]$', out[-1])):
            m = re.match(r'\d+(?![A-Za-z0-9_.])', sql[i:])
            if not m:
                return _FOREIGN
            out.append(' # ')
            i += m.end()
        elif c.isspace():
            out.append(' ')
            i += 1
        elif re.match(r'[A-Za-z_]', c):
            m = re.match(r'[A-Za-z_][A-Za-z0-9_]*', sql[i:])
            out.append(m.group(0).lower())
            i += m.end()
        elif c in _PUNCTUATION or c in '-+<>!%/&|^~:?[]{}':
            out.append(' %s ' % c)
            i += 1
        else:
            return _FOREIGN
    text = ' '.join(''.join(out).split())
    text = re.sub(r' ?([%s]) ?' % re.escape(_PUNCTUATION), r'\1', text)
    text = re.sub(r'([=,(])- #', r'\1#', text)        # a negative number
    return text.rstrip(';')


def _shape_pattern(shape):
    regex, depth = [], 0
    for part in re.split(r'(\[\[|\]\]\*|\]\])', shape):
        if part == '[[':
            regex.append('(?:')
            depth += 1
        elif part == ']]*':
            regex.append(')*')
            depth -= 1
        elif part == ']]':
            regex.append(')?')
            depth -= 1
        elif part.strip():
            regex.append(' ?' + re.escape(normalize(part)))
    assert depth == 0, shape
    return re.compile(''.join(regex))


_COMPILED = [(code, library, kind, _shape_pattern(shape)) for code, library, kind, shape in SHAPES]


def request_code_of(sql, library, kind=''):
    """The request code whose shape the statement has on that Library (and Type); None for any other."""
    text = normalize(sql)
    if _FOREIGN in text:
        return None
    for code, lib, k, pattern in _COMPILED:
        if lib == library and k == kind and pattern.fullmatch(text):
            return code
    return None
