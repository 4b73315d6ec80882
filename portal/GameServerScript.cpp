/*
 * Holds the browser side of the game-server page as one constant text. It draws two tables from
 * the "data" object set before it and from a map of reminded server ids. Clicks go out to the
 * launcher through window.external, and the launcher calls back into global functions. Callbacks
 * that change the reminders redraw both tables, so the map and the rows stay in step. On load the
 * script draws first and then asks the launcher for its reminders, whose answer replaces the whole
 * map.
 */
#include "portal/GameServerScript.h"

namespace portal {

// The text reaches the browser as written, comments included, and must not contain the sequence
// that closes the raw string. Opening times are seconds held as text: "1700001000" becomes
// 1700001000000 milliseconds before it is compared with the clock. A server without one counts as
// open. Cells are filled through textContent, so markup in a server's name shows as plain text.
// Ids are compared as strings, so the launcher may pass numbers, and data.servers is searched
// before data.mine. Without the launcher, pages open with window.open, and callLauncher shows a
// notice and returns false.
const std::string_view kGameServerScript = R"js(
var reminders = {};

// The launcher's object, when it offers this method; a plain browser has no such methods.
function bridge(name) {
  var ext = window.external;
  return ext && typeof ext[name] === 'function' ? ext : null;
}

function callLauncher(name) {
  var ext = bridge(name);
  if (!ext) {
    showNotice('请在 Orvix 启动器中使用此功能');
    return false;
  }
  ext[name].apply(ext, Array.prototype.slice.call(arguments, 1));
  return true;
}

function showNotice(text) {
  var box = document.getElementById('notice');
  box.textContent = text;
  box.style.display = 'block';
  clearTimeout(showNotice.timer);
  showNotice.timer = setTimeout(function () { box.style.display = 'none'; }, 3000);
}

function findServer(id) {
  var lists = [data.servers, data.mine];
  for (var i = 0; i < lists.length; ++i) {
    for (var k = 0; k < lists[i].length; ++k) {
      if (String(lists[i][k].id) === String(id)) return lists[i][k];
    }
  }
  return null;
}

function isOpen(server) { return Number(server.open_time) * 1000 <= Date.now(); }

function pad(n) { return (n < 10 ? '0' : '') + n; }

function openingText(server) {
  if (!server.open_time) return '';
  var t = new Date(Number(server.open_time) * 1000);
  var day = t.toDateString() === new Date().toDateString()
      ? '今日' : (t.getMonth() + 1) + '月' + t.getDate() + '日';
  return day + ' ' + pad(t.getHours()) + ':' + pad(t.getMinutes());
}

function cell(row, text, className) {
  var td = row.insertCell(-1);
  td.textContent = text;
  if (className) td.className = className;
  return td;
}

function actionCell(row, server) {
  var td = cell(row, '', 'act');
  if (!server.open_time || isOpen(server)) {
    var button = document.createElement('button');
    button.textContent = '进入游戏';
    button.onclick = function () { playGameAdd(server.id); };
    td.appendChild(button);
    return;
  }
  var tag = document.createElement('span');
  tag.className = reminders[server.id] ? 'tag' : 'muted';
  tag.textContent = reminders[server.id] ? '已设提醒' : '即将开启';
  td.appendChild(tag);
}

function renderServers(tableId, servers, emptyText) {
  var table = document.getElementById(tableId);
  if (!table) return;
  while (table.rows.length) table.deleteRow(0);
  if (!servers.length) {
    cell(table.insertRow(-1), emptyText, 'muted');
    return;
  }
  servers.forEach(function (server) {
    var row = table.insertRow(-1);
    cell(row, openingText(server), 'time');
    cell(row, server.gamename + '  ' + server.name);
    actionCell(row, server);
  });
}

function render() {
  renderServers('mine', data.mine, '还没有玩过的服务器，去下面的开服列表看看吧');
  renderServers('servers', data.servers, '今明两天暂无新服');
}

// Called by the launcher: play an open server.
function playGameAdd(id) {
  var server = findServer(id);
  if (!server) {
    showNotice('没有找到服务器 ' + id);
    return;
  }
  showNotice('正在进入 ' + server.gamename + ' ' + server.name);
  if (!bridge('tovix_alertBox')) {
    window.open(server.play_url);
    return;
  }
  window.external.tovix_alertBox(server.play_url, '', 960, 600, 1);
}

// Called by the launcher when the player sets a reminder in its server column.
function kfRemind(id) {
  reminders[id] = true;
  render();
  var server = findServer(id);
  showNotice('已设置开服提醒' + (server ? '：' + server.gamename + ' ' + server.name : ''));
}

function removeKfRemind(id) {
  delete reminders[id];
  render();
  showNotice('已取消开服提醒');
}

// The launcher's answer to tovix_getTimer: the reminded server ids, joined by ",".
function returnTimer(list) {
  reminders = {};
  String(list || '').split(',').forEach(function (id) { if (id) reminders[id] = true; });
  render();
}

function refreshProfile() {
  if (callLauncher('tovix_updateUser')) showNotice('资料已刷新');
}

function openPage(url) {
  if (!bridge('tovix_alertBox')) {
    window.open(url);
    return;
  }
  window.external.tovix_alertBox(url, '', 474, 296, 1);
}

var hint = document.getElementById('hint');
if (hint && !(window.external && window.external.CB_IsOurCustomBrowser)) {
  hint.textContent = '提示：在 Orvix 启动器中打开本页可使用登录、提醒和进入游戏等功能。';
}
render();
if (bridge('tovix_getTimer')) window.external.tovix_getTimer();
)js";

}  // namespace portal
