// Start page of the local platform stand-in for vemo_web. It reaches the program through the
// web channel object QConnect (slots called by name, properties observed through their change
// signals) and defines the page functions the program runs (checkInternet, loadDisk, timerMsg,
// CityFn).
'use strict';

var bridge = null;
var courses = [];

function $(id) { return document.getElementById(id); }

function message(text, isError) {
  var li = document.createElement('li');
  li.textContent = new Date().toLocaleTimeString() + '  ' + text;
  if (isError) li.className = 'error';
  $('messages').insertBefore(li, $('messages').firstChild);
}

function call(name) {
  var args = Array.prototype.slice.call(arguments, 1);
  if (!bridge) {
    message('程序桥接不可用：请在 vemo_web 中打开本页。', true);
    return;
  }
  bridge[name].apply(bridge, args);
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

// ---- page functions run by the program

window.checkInternet = function (state) { message(state === 1 ? '网络已连接' : '网络未连接'); };
window.loadDisk = function () { message('可以读取课程光盘'); };
window.timerMsg = function () { };
window.CityFn = function (code) { message('城市代码：' + code); };

// ---- sign-in

function showUser(user) {
  $('signedOut').hidden = !!user;
  $('signedIn').hidden = !user;
  if (user) {
    $('userName').textContent = user.UserName;
    $('userId').textContent = user.UserID;
  }
}

function signIn(loginId, automatic) {
  fetch('login?LoginID=' + encodeURIComponent(loginId)).then(function (r) { return r.json(); }).then(function (answer) {
    if (answer.Code !== 0) {
      message('登录失败：' + answer.Message, true);
      return;
    }
    showUser(answer.Info);
    call('userLoginInfo', JSON.stringify(answer.Info));
    message((automatic ? '自动登录：' : '登录成功：') + answer.Info.UserName);
  }).catch(function (e) { message('登录失败：' + e, true); });
}

// ---- courses

function showCourses() {
  var body = $('courses').querySelector('tbody');
  body.textContent = '';
  courses.forEach(function (c) {
    var row = document.createElement('tr');
    row.appendChild(document.createElement('td')).textContent = c.title;
    row.appendChild(document.createElement('td')).textContent = c.CourseNo;
    button(row, '下载', function () {
      $('downloadProgress').value = 0;
      $('downloadText').textContent = '0%';
      message('开始下载：' + c.title);
      call('downloadFile', c.FtpPath);
    }).className = 'download';
    button(row, '取消下载', function () { call('downloadFileCancel'); });
    button(row, '播放', function () { call('playCourse', c.LocalDir, c.Movie, c.CourseNum); }).className = 'play';
    button(row, '在线播放', function () { call('playCourse', c.WebDir, c.Movie, c.CourseNum); });
    body.appendChild(row);
  });
}

function resultText(text) {
  if (text.indexOf('downloadSucceed_') === 0) return '下载完成';
  if (text.indexOf('downloadCancel_') === 0) return '下载已取消';
  if (text.indexOf('downloadFailed_') === 0) return '下载失败';
  return text;
}

// ---- the bridge

function connected(channel) {
  bridge = channel.objects.QConnect;
  document.body.setAttribute('data-bridge', 'ready');

  bridge.finishFileCountResult.connect(function (percent) {
    $('downloadProgress').value = Number(percent);
    $('downloadText').textContent = percent + '%';
  });
  bridge.downloadFileResult.connect(function (text) {
    message(resultText(text), text.indexOf('downloadSucceed_') !== 0);
  });
  bridge.jsonVersionInfoResult.connect(function (v) {
    $('version').textContent = '当前版本 ' + v.versionString + (v.iUpdate === 1 ? '，有新版本可以更新。' : '，已是最新版本。');
    $('versionButtons').hidden = !(v.iUpdate === 1 && v.iNotice === 1);
  });
  bridge.autoLoginResult.connect(function (text) {
    var loginId = text.split(',')[0];
    if (loginId) signIn(loginId, true);
  });
  bridge.strCourseDataChanged.connect(function (text) {
    var list = [];
    try { list = JSON.parse(text); } catch (e) { }
    $('disks').textContent = '';
    if (list.length === 0) message('没有找到课程光盘');
    list.forEach(function (d) {
      var li = document.createElement('li');
      li.textContent = d.strCourseName + '（' + d.strKeMu + '，' + d.strDir + '）';
      $('disks').appendChild(li);
    });
  });

  bridge.autoLogin();
  bridge.versionInfo();
  bridge.pageLoadFinish();
}

$('btnMin').addEventListener('click', function () { call('showWindowMin'); });
$('btnMax').addEventListener('click', function () { call('showWindowMax'); });
$('btnClose').addEventListener('click', function () { call('closeWindow'); });
var dragging = false;
$('titlebar').addEventListener('mousedown', function (e) {
  if (e.target.tagName === 'BUTTON') return;
  dragging = true;
  call('windowsTitleClicked');
});
document.addEventListener('mousemove', function () { if (dragging) call('windowsTitleMove'); });
document.addEventListener('mouseup', function () {
  if (!dragging) return;
  dragging = false;
  call('WindowsTitleRelease');
});
$('titlebar').addEventListener('dblclick', function (e) {
  if (e.target.tagName !== 'BUTTON') call('windowsTitleDbClicked');
});

$('btnSignIn').addEventListener('click', function () { signIn($('loginId').value, false); });
$('btnSignOut').addEventListener('click', function () {
  showUser(null);
  call('existUserLogin');
});
$('btnUpdate').addEventListener('click', function () { call('updateSoftware', '1'); });
$('btnSkip').addEventListener('click', function () {
  call('updateBanBenHuNue');
  $('versionButtons').hidden = true;
});
$('btnDisks').addEventListener('click', function () { call('showMsgBox', ''); });
$('btnBackOffice').addEventListener('click', function () { call('teachHouTai'); });

fetch('courses.json').then(function (r) { return r.json(); }).then(function (list) {
  courses = list;
  showCourses();
}).catch(function (e) { message('课程列表读取失败：' + e, true); });

if (typeof QWebChannel === 'function' && window.qt && qt.webChannelTransport)
  new QWebChannel(qt.webChannelTransport, connected);
else
  message('程序桥接不可用：请在 vemo_web 中打开本页。', true);
