#pragma once
// ADManager: the persistent bridge object that tells the publisher's host about fixed moments
// of the app's flow. Created on first use as the object "ShowADManager" and kept for the rest
// of the run; each operation makes its host call, then logs its success line (also when no
// host is there: the host's answer is never awaited).
//
//   ADManager::Instance()->ShowStartGame();   // host "ShowStartGame", then "ShowStartGame调用成功"
//
// Scene buttons can bind any of the described operations (ShowCtrl, ShowPause, ExitGame ...)
// on an ADManager component of their own; a second one is harmless, it only calls the host.

#include <string>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace chromble {

class ADManager : public engine::Component {
public:
    static constexpr const char* class_name = "ADManager";
    static void describe(engine::ClassBuilder<ADManager>& c);

    // The bridge object; created on the running world's first call ("ShowADManager"). Never
    // searches the scene. Null only when no world is running.
    static ADManager* Instance();

    void ShowAD(const std::string& name);  // host call `name`, no log
    void ShowYS();                         // "ShowYS"           -> "原生调用成功"
    void ShowStartGame();                  // "ShowStartGame"    -> "ShowStartGame调用成功"
    void ShowDie();                        // "ShowDie"          -> "ShowDie调用成功"
    void ShowCtrl();                       // "ShowCtrl"         -> "ShowCtrl调用成功"
    void ShowPause();                      // "ShowPause"        -> "ShowPause调用成功"
    void CleanPackageData();               // "CleanPackageData" (no log)
    void ExitGame();                       // "Exit"             -> "退出游戏调用成功"

    static inline engine::Ref<ADManager> instance;

protected:
    // Keeps the object across scene loads; logs "不可删除单例广告类生成完毕".
    void on_create() override;
};

}  // namespace chromble
