// Home page of the local platform stand-in. It calls the program through the bridge functions that
// vemo installs on window (cpp...) and defines the page functions that vemo calls back (js...).
'use strict';

var demo = { user: { UserID: '1001', UserName: '王芳', Member: 1 }, packages: [], photoFolder: '' };

function $(id) { return document.getElementById(id); }

function message(text, isError) {
  var li = document.createElement('li');
  li.textContent = new Date().toLocaleTimeString() + '  ' + text;
  if (isError) li.className = 'error';
  $('messages').insertBefore(li, $('messages').firstChild);
}

// Calls a bridge function when vemo has installed it; says so when the page runs in a plain browser.
function callBridge(name) {
  var args = Array.prototype.slice.call(arguments, 1);
  if (typeof window[name] !== 'function') {
    message('桥接函数 ' + name + ' 不可用：请在 vemo 中打开本页。', true);
    return false;
  }
  window[name].apply(window, args);
  return true;
}

function bridgeValue(name) {
  try {
    if (window.VEMOObject && window.VEMOObject[name] !== undefined) return window.VEMOObject[name];
  } catch (e) { /* not in vemo */ }
  return undefined;
}

function sizeText(bytes) {
  if (bytes >= 1024 * 1024) return (bytes / 1024 / 1024).toFixed(1) + ' MB';
  return Math.max(1, Math.round(bytes / 1024)) + ' KB';
}

function cell(row, text) {
  var td = document.createElement('td');
  td.textContent = text === undefined || text === null ? '' : String(text);
  row.appendChild(td);
  return td;
}

function button(row, text, onClick) {
  var td = document.createElement('td');
  var b = document.createElement('button');
  b.textContent = text;
  b.addEventListener('click', onClick);
  td.appendChild(b);
  row.appendChild(td);
  return b;
}

// ---- page functions called by vemo

window.jsMessageBox = function (text) { message(text); };

window.jsSetDownloadZipProgress = function (finished, total) {
  $('downloadProgress').max = total > 0 ? total : 1;
  $('downloadProgress').value = finished;
  $('downloadText').textContent = sizeText(finished) + ' / ' + sizeText(total);
};

window.jsSetDownloadZipFinished = function (text) { message('下载完成：' + text); };

window.jsSetExtractZipProgress = function (finished, total) {
  $('extractProgress').max = total > 0 ? total : 1;
  $('extractProgress').value = finished;
  $('extractText').textContent = finished + ' / ' + total + ' 个文件';
};

window.jsSetExtractZipFinished = function (text) {
  $('extractText').textContent = text;
  showCachedCourses();
};

window.jsSetCourseList = function (list) { showLocalCourses(list); };

window.jsSetIsOnline = function (online) { $('online').textContent = online ? '在线' : '离线'; };

window.jsSetWindowState = function (state) { $('windowState').textContent = state === 1 ? '最大化' : '普通'; };

window.jsSetUploadedProfilePhotoUrl = function (url) {
  $('photo').src = url;
  $('photo').hidden = false;
  message('头像已上传：' + url);
};

window.jsBuyFlashCourse = function (movie) { message('购买课程：' + movie); };

window.jsOnAliPlayerEndReached = function () { message('视频播放结束'); };

// ---- lists

function showPackages() {
  var body = $('packages').tBodies[0];
  body.innerHTML = '';
  demo.packages.forEach(function (p) {
    var row = document.createElement('tr');
    cell(row, p.title);
    cell(row, p.CourseNo);
    cell(row, p.Edition);
    cell(row, sizeText(p.size));
    button(row, '下载', function () {
      var course = { Url: p.Url, UserID: demo.user.UserID, CourseNo: p.CourseNo, Edition: p.Edition };
      if (callBridge('cppDownloadZip', JSON.stringify(course))) message('开始下载：' + p.title);
    });
    // Played from the downloaded package when there is one, else from the file server.
    button(row, '播放', function () {
      if (callBridge('cppPlayFlash', p.Movie, demo.user.Member)) message('播放课件：' + p.title);
    });
    body.appendChild(row);
  });
}

function parseList(value) {
  if (typeof value === 'string') {
    try { return JSON.parse(value); } catch (e) { return []; }
  }
  return Array.isArray(value) ? value : [];
}

function showLocalCourses(list) {
  var body = $('localCourses').tBodies[0];
  body.innerHTML = '';
  parseList(list).forEach(function (c) {
    var row = document.createElement('tr');
    cell(row, c.full_name || c.subject + c.type);
    cell(row, c.grade);
    cell(row, c.term);
    cell(row, c.course_type === 1 ? '本地课程' : '课程光盘');
    button(row, '播放', function () { callBridge('cppPlayCourse', JSON.stringify(c)); });
    body.appendChild(row);
  });
  if (!body.rows.length) {
    var row = document.createElement('tr');
    cell(row, '没有找到本机课程').colSpan = 5;
    body.appendChild(row);
  }
}

function showCachedCourses() {
  var ul = $('cachedCourses');
  ul.innerHTML = '';
  parseList(bridgeValue('cppCachedCourseList')).forEach(function (r) {
    var li = document.createElement('li');
    li.textContent = r.course_id + '（版本 ' + r.course_version + '）  ' + r.save_file_path;
    ul.appendChild(li);
  });
}

// The teacher's courses, asked from the platform's web API like the editor does (request 6022).
function loadMyCourses() {
  // The web API runs only statements of the request codes' shapes: this is request 6022's.
  var sql = "SELECT t1.ID,t1.project_id,t1.`name`,t6.UserName as leader_userName,t1.summary,t1.`status`,t1.pic," +
    "t1.create_time,date_format(t1.update_time,'%Y-%m-%d %H:%i:%s') as update_time, t1.created_user_id, " +
    "t1.leader_user_id, t1.project_path,t1.nianji_id,t1.xueqi_id,t1.kemu_id,t1.chubanshe_id, t2.`name` as " +
    "nianji_name, t3.`name` as xueqi_name, t4.`name` as kemu_name, t5.`name` as chubanshe_name, " +
    "t1.ziyuan_leixing, t1.complete_time, t1.`status` as shangJiaStatus, t1.`course_status`" +
    " FROM js_course_t t1 LEFT JOIN js_nianji_info t2 on t1.nianji_id = t2.id LEFT JOIN js_xueqi_info t3 on " +
    "t1.xueqi_id = t3.id  LEFT JOIN js_kemu_info t4 on t1.kemu_id = t4.id LEFT JOIN js_chubanshe_info t5 on " +
    "t1.chubanshe_id = t5.id LEFT JOIN pf_users t6 on t6.UserID = t1.leader_user_id " +
    "WHERE course_status = 0 and leader_user_id = " + Number(demo.user.UserID) + "  ORDER BY update_time DESC ";
  fetch('/api/Platform/QueryList?Library=1&Sql=' + encodeURIComponent(sql))
    .then(function (r) { return r.json(); })
    .then(function (text) {
      var body = $('myCourses').tBodies[0];
      body.innerHTML = '';
      JSON.parse(text).Info.forEach(function (c) {
        var row = document.createElement('tr');
        cell(row, c.name);
        cell(row, c.nianji_name);
        cell(row, c.xueqi_name);
        cell(row, c.kemu_name);
        cell(row, c.update_time);
        button(row, '编辑', function () { openEditor(c.project_id); });
        body.appendChild(row);
      });
    })
    .catch(function (e) { message('读取课程列表失败：' + e, true); });
}

// The editor opens to the right of the page's menu, so the menu (关闭课件编辑器 and the way to the
// other sections) stays in reach while it is open.
function menuWidth() {
  return Math.ceil($('menu').getBoundingClientRect().width);
}

function openEditor(courseId) {
  callBridge('cppShowYdjgWidget', menuWidth(), String(courseId || ''), demo.user.UserID);
}

function closeEditor() {
  callBridge('cppHideYdjgWidget');
}

function refreshFromProgram() {
  var version = bridgeValue('cppAppVersion');
  if (version === undefined && typeof window.cppAppVersion === 'string') version = window.cppAppVersion;
  if (version !== undefined) $('appVersion').textContent = version;
  var online = bridgeValue('cppIsOnline');
  if (online !== undefined) window.jsSetIsOnline(online);
  var state = bridgeValue('cppWindowState');
  if (state !== undefined) window.jsSetWindowState(state);
  showLocalCourses(bridgeValue('cppCourseList'));
  showCachedCourses();
}

function start() {
  $('stopDownload').addEventListener('click', function () { callBridge('cppStopDownloadZip'); });
  $('openEditor').addEventListener('click', function () { openEditor(''); });
  $('closeEditor').addEventListener('click', closeEditor);
  // A section of the page is asked for: the editor, when open, would cover it.
  Array.prototype.forEach.call(document.querySelectorAll('#menu a'), function (link) {
    link.addEventListener('click', function () {
      if (typeof window.cppHideYdjgWidget === 'function') window.cppHideYdjgWidget();
    });
  });
  $('uploadPhoto').addEventListener('click', function () {
    callBridge('cppUploadProfilePhoto', demo.photoFolder);
  });
  $('playVideo').addEventListener('click', function () { callBridge('cppPlayEncryptedVideo', 'v0001'); });
  $('refreshLocal').addEventListener('click', refreshFromProgram);

  fetch('packages.json')
    .then(function (r) { return r.json(); })
    .then(function (d) {
      demo = d;
      $('userName').textContent = d.user.UserName;
      $('userId').textContent = d.user.UserID;
      showPackages();
      loadMyCourses();
      // The program reads the current user's id as a number, while course JSON carries it as text.
      var current = { UserID: Number(d.user.UserID), UserName: d.user.UserName, Member: d.user.Member };
      if (typeof window.cppSetCurrentUser === 'function') window.cppSetCurrentUser(JSON.stringify(current));
    })
    .catch(function (e) { message('读取课程包列表失败：' + e, true); });
  refreshFromProgram();
}

// vemo may install the bridge a moment after the page has loaded.
window.addEventListener('load', function () {
  start();
  setTimeout(refreshFromProgram, 1000);
});
