#include "config/permission_table.h"

#include <initializer_list>

namespace brenvale::config {

namespace {

// Granted to "main" from the services' standard permission sets, without a
// scope of the application's own.
constexpr std::initializer_list<const char*> kGrantedUnscoped = {
    // application
    "app.getVersion", "app.getName", "app.getIdentifier", "app.getFrameworkVersion",
    "app.getPackageType", "app.addListener", "app.removeListener",
    // dialogs
    "dialog.ask", "dialog.confirm", "dialog.message", "dialog.open", "dialog.save",
    // exports saved in the download folder (the host picks the folder and name)
    "downloads.save",
    // events
    "event.emit", "event.emitTo", "event.listen", "event.unlisten",
    // images
    "image.fromBytes", "image.fromPath", "image.new", "image.rgba", "image.size",
    // menus
    "menu.append", "menu.createDefault", "menu.get", "menu.insert", "menu.isChecked",
    "menu.isEnabled", "menu.items", "menu.new", "menu.popup", "menu.prepend", "menu.remove",
    "menu.removeAt", "menu.setAccelerator", "menu.setAsAppMenu", "menu.setAsHelpMenu",
    "menu.setAsWindowMenu", "menu.setAsWindowsMenu", "menu.setChecked", "menu.setEnabled",
    "menu.setIcon", "menu.setText", "menu.text",
    // opener (open a URL is limited by the opener's service scope)
    "opener.openUrl",
    // paths
    "path.basename", "path.dirname", "path.extname", "path.isAbsolute", "path.join",
    "path.normalize", "path.resolve", "path.appConfigDir",
    // process
    "process.exit", "process.relaunch",
    // resources
    "resources.close",
    // SQL
    "sql.close", "sql.execute", "sql.load", "sql.select",
    // which start-up backup the Database Error screen can offer for a restore
    "sql.newestGoodBackup",
    // tray
    "tray.getById", "tray.new", "tray.removeById", "tray.setIcon", "tray.setIconAsTemplate",
    "tray.setMenu", "tray.setShowMenuOnLeftClick", "tray.setTempDirPath", "tray.setTitle",
    "tray.setTooltip", "tray.setVisible",
    // updater
    "updater.check", "updater.download", "updater.downloadAndInstall", "updater.install",
    // web view
    "webview.getAll", "webview.toggleDevtools", "webview.position", "webview.size",
    // window: queries only (and toggling maximise); it cannot be moved,
    // resized, closed or retitled from the page
    "window.availableMonitors", "window.currentMonitor", "window.cursorPosition", "window.getAll",
    "window.innerPosition", "window.innerSize", "window.toggleMaximize", "window.isAlwaysOnTop",
    "window.isClosable", "window.isDecorated", "window.isEnabled", "window.isFocused",
    "window.isFullscreen", "window.isMaximizable", "window.isMaximized", "window.isMinimizable",
    "window.isMinimized", "window.isResizable", "window.isVisible", "window.monitorFromPoint",
    "window.outerPosition", "window.outerSize", "window.primaryMonitor", "window.scaleFactor",
    "window.theme", "window.title"};

// What the services offer beyond the grants. Calling one of these is refused
// by the ACL rather than reported as unknown.
constexpr std::initializer_list<const char*> kOfferedNotGranted = {
    "app.show",
    "app.hide",
    "app.setTheme",
    "app.defaultWindowIcon",
    "fs.readFile",
    "fs.writeFile",
    "fs.readTextFileLines",
    "fs.rename",
    "fs.stat",
    "fs.lstat",
    "fs.fstat",
    "fs.truncate",
    "fs.ftruncate",
    "fs.open",
    "fs.create",
    "fs.read",
    "fs.write",
    "fs.seek",
    "fs.size",
    "fs.watch",
    "fs.unwatch",
    "opener.openPath",
    "path.homeDir",
    "path.appDataDir",
    "path.appLocalDataDir",
    "path.appCacheDir",
    "path.appLogDir",
    "path.audioDir",
    "path.cacheDir",
    "path.configDir",
    "path.dataDir",
    "path.desktopDir",
    "path.documentDir",
    "path.downloadDir",
    "path.executableDir",
    "path.fontDir",
    "path.localDataDir",
    "path.pictureDir",
    "path.publicDir",
    "path.resourceDir",
    "path.runtimeDir",
    "path.templateDir",
    "path.videoDir",
    "path.tempDir",
    "webview.create",
    "webview.close",
    "webview.setSize",
    "webview.setPosition",
    "webview.setFocus",
    "webview.setZoom",
    "webview.print",
    "webview.reparent",
    "webview.setBackgroundColor",
    "webview.clearAllBrowsingData",
    "window.create",
    "window.center",
    "window.close",
    "window.destroy",
    "window.hide",
    "window.show",
    "window.maximize",
    "window.unmaximize",
    "window.minimize",
    "window.unminimize",
    "window.requestUserAttention",
    "window.setAlwaysOnBottom",
    "window.setAlwaysOnTop",
    "window.setClosable",
    "window.setContentProtected",
    "window.setCursorGrab",
    "window.setCursorIcon",
    "window.setCursorPosition",
    "window.setCursorVisible",
    "window.setDecorations",
    "window.setEffects",
    "window.setEnabled",
    "window.setFocus",
    "window.setFullscreen",
    "window.setIcon",
    "window.setIgnoreCursorEvents",
    "window.setMaxSize",
    "window.setMaximizable",
    "window.setMinSize",
    "window.setMinimizable",
    "window.setPosition",
    "window.setProgressBar",
    "window.setResizable",
    "window.setShadow",
    "window.setSize",
    "window.setSkipTaskbar",
    "window.setTitle",
    "window.setTitleBarStyle",
    "window.setVisibleOnAllWorkspaces",
    "window.startDragging",
    "window.startResizeDragging",
    "window.toggleMinimize",
    "windowState.saveWindowState",
    "windowState.restoreState",
    "windowState.filename"};

CommandGrant grant(std::optional<int> scope = std::nullopt) {
  return CommandGrant{{"main"}, {}, true, scope};
}

PermissionTable build() {
  PermissionTable table;
  for (const char* op : kGrantedUnscoped) table.granted[op].push_back(grant());

  // The file operations carry the application's own scopes.
  table.granted["fs.readTextFile"].push_back(grant(kScopeReadText));
  table.granted["fs.writeTextFile"].push_back(grant(kScopeWriteText));
  table.granted["fs.exists"].push_back(grant(kScopeExists));
  table.granted["fs.mkdir"].push_back(grant(kScopeMkdir));
  table.granted["fs.copyFile"].push_back(grant(kScopeCopy));
  table.granted["fs.readDir"].push_back(grant(kScopeReadDir));
  table.granted["fs.remove"].push_back(grant(kScopeRemove));
  // Reveal: the opener's default grant (no paths of its own) and one with
  // the application's scope, which alone decides which paths may be shown.
  table.granted["opener.revealItemInDir"].push_back(grant());
  table.granted["opener.revealItemInDir"].push_back(grant(kScopeReveal));

  const std::vector<std::string> below_home = {"$HOME/**"};
  const std::vector<std::string> config_and_below = {"$APPCONFIG", "$APPCONFIG/**"};
  const std::vector<std::string> backups_and_below = {"$APPCONFIG/backups",
                                                      "$APPCONFIG/backups/**"};
  table.command_scopes[kScopeReadText] = {below_home, {}};
  table.command_scopes[kScopeWriteText] = {below_home, {}};
  table.command_scopes[kScopeExists] = {config_and_below, {}};
  table.command_scopes[kScopeMkdir] = {backups_and_below, {}};
  table.command_scopes[kScopeCopy] = {{"$APPCONFIG/**"}, {}};
  table.command_scopes[kScopeReadDir] = {backups_and_below, {}};
  table.command_scopes[kScopeRemove] = {backups_and_below, {}};
  table.command_scopes[kScopeReveal] = {config_and_below, {}};

  table.service_scopes["opener"] = {{"mailto:*", "tel:*", "http://*", "https://*"}, {}};

  for (const char* op : kOfferedNotGranted) table.offered_not_granted.insert(op);
  return table;
}

}  // namespace

const PermissionTable& permission_table() {
  static const PermissionTable table = build();
  return table;
}

}  // namespace brenvale::config
