#pragma once

// A request of the platform SQL API is named by a plain int code; these are the codes
// the gateway knows. Codes in the range that are not listed build no statement.
using RequestCode = int;

// Resource library (Library "2"), all reads.
constexpr RequestCode KEY_SQL_QUERYSHENGZI = 6000;          // new characters by their text
constexpr RequestCode KEY_SQL_QUERYBUSHOU = 6001;           // radicals by stroke count
constexpr RequestCode KEY_SQL_QUERYMUBAN = 6002;            // page templates in use
constexpr RequestCode KEY_SQL_QUERYMUBANBYPIC = 6003;       // template by its picture
constexpr RequestCode KEY_SQL_QUERYYINBIAO = 6004;          // phonetic symbols
constexpr RequestCode KEY_SQL_QUERYSHENGCI = 6005;          // words containing a text
constexpr RequestCode KEY_SQL_QUERYKEWENTXT = 6006;         // lesson text by lesson name
constexpr RequestCode KEY_SQL_QUERYKEWENZILIAO = 6007;      // reading material by title
constexpr RequestCode KEY_SQL_QUERYIMPORTDATA = 6008;       // title / lesson name completion
constexpr RequestCode KEY_SQL_QUERYMEDIATYPE = 6009;        // media types of a resource type
constexpr RequestCode KEY_SQL_QUERYMEDIADISTINCT = 6010;    // distinct values of one media column
constexpr RequestCode KEY_SQL_QUERYMEDIARESOURCE = 6011;    // media catalogue search
constexpr RequestCode KEY_SQL_QUERYUPLOADRESOURCE = 6012;   // uploaded files of one kind
constexpr RequestCode KEY_SQL_QUERYPINYINZIMU = 6055;       // all pinyin letters

// Platform database (Library "1").
constexpr RequestCode KEY_SQL_QUERYFABUCOURSE = 6016;       // publishing record of a project
constexpr RequestCode KEY_SQL_QUERYNIANJI = 6017;           // all grades
constexpr RequestCode KEY_SQL_QUERYKEMU = 6018;             // all subjects
constexpr RequestCode KEY_SQL_QUERYXUEQI = 6019;            // all terms
constexpr RequestCode KEY_SQL_QUERYCHUBANSHE = 6020;        // all publishers
constexpr RequestCode KEY_SQL_QUERYKEWEN = 6021;            // lessons of a grade
constexpr RequestCode KEY_SQL_QUERYPROJECTCOURSE = 6022;    // courses a user leads
constexpr RequestCode KEY_SQL_INSERTPROJECTCOURSE = 6023;   // new course
constexpr RequestCode KEY_SQL_UPDATEPROJECTCOURSE = 6024;   // course description, over the one read
constexpr RequestCode KEY_SQL_UPDATEPROJECTPATH = 6025;     // course project folder
constexpr RequestCode KEY_SQL_QUERYUSERLIMIT = 6029;        // UserLimit of one user
constexpr RequestCode KEY_SQL_INSERTPROJECTUSER = 6030;     // new project member
constexpr RequestCode KEY_SQL_QUERYPROJECTUSER = 6031;      // members of a project
constexpr RequestCode KEY_SQL_QUERYUSER = 6032;             // active teachers
constexpr RequestCode KEY_SQL_UPDATEPROJECTLEADER = 6033;   // hand-over to a new leader
constexpr RequestCode KEY_SQL_DELETEPROJECTUSER = 6034;     // remove a project member
constexpr RequestCode KEY_SQL_INSERTPROJECTDANYUAN = 6035;  // new course-tree item
constexpr RequestCode KEY_SQL_UPDATEPROJECTDANYUAN = 6036;  // course-tree item name and state
constexpr RequestCode KEY_SQL_INSERTPROJECTPAGE = 6037;     // new column record
constexpr RequestCode KEY_SQL_UPDATEPROJECTPAGE = 6038;     // column state and stage or name
constexpr RequestCode KEY_SQL_QUERYPROJECTPAGE = 6039;      // column record of a column id
constexpr RequestCode KEY_SQL_INSERTTASKUSER = 6040;        // new assignment of a column
constexpr RequestCode KEY_SQL_UPDATETASKUSER = 6041;        // assignment moves to another user
constexpr RequestCode KEY_SQL_QUERYTASKUSER = 6042;         // newest assignment of a column
constexpr RequestCode KEY_SQL_QUERYTASKSTAGE = 6044;        // all task stages
constexpr RequestCode KEY_SQL_INSERTTASKSTAGE = 6045;       // new task stage
constexpr RequestCode KEY_SQL_INSERTTASKDETAIL = 6047;      // new task detail
constexpr RequestCode KEY_SQL_QUERYTASKDETAIL = 6048;       // details of a column's task
constexpr RequestCode KEY_SQL_DELETETASKDETAIL = 6049;      // remove a task detail
constexpr RequestCode KEY_SQL_INSERTPROJECTPATH = 6050;     // project folder of a user
constexpr RequestCode KEY_SQL_QUERYPROJECTPATH = 6051;      // newest project folder of a user
constexpr RequestCode KEY_SQL_UPDATECOURSETIME = 6052;      // course update time
constexpr RequestCode KEY_SQL_QUERYMUBANCOURSE = 6054;      // courses of state 2 (templates)
constexpr RequestCode KEY_SQL_UPDATECOURSESTATUS = 6056;    // course state and completion time
constexpr RequestCode KEY_SQL_QUERYUPLOADCOUNT = 6057;      // uploaded courses of a user
constexpr RequestCode KEY_SQL_QUERYCOURSEROW = 6058;        // one course's row
