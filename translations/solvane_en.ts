<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>skingen</name>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>双击延时可修改数值</source>
        <translation>Double-click delays to edit</translation>
    </message>
    <message>
        <source>Solvane  ·  游戏键盘驱动程序</source>
        <translation>Solvane  ·  Gaming keyboard driver</translation>
    </message>
    <message>
        <source>按键自定义</source>
        <translation>Key assignment</translation>
    </message>
    <message>
        <source>单击键盘上的任意按键，为它指定单键、组合键、宏或功能</source>
        <translation>Click any key of the keyboard to give it another key, a combination, a macro or a function</translation>
    </message>
    <message>
        <source>默认按键</source>
        <translation>Default key</translation>
    </message>
    <message>
        <source>所有修改先保存在电脑上，单击右下角“保存”后写入键盘。</source>
        <translation>Changes stay on this computer until “Save” at the bottom right writes them to the keyboard.</translation>
    </message>
    <message>
        <source>配置</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>配置文件管理  ·  最多保存 6 组配置</source>
        <translation>Profile manager  ·  up to 6 profiles</translation>
    </message>
    <message>
        <source>游戏键盘驱动程序</source>
        <translation>Gaming keyboard driver</translation>
    </message>
    <message>
        <source>正在启动，请稍候…</source>
        <translation>Starting, please wait…</translation>
    </message>
    <message>
        <source>右键单击列表管理配置
双击配置名称可重命名</source>
        <translation>Right-click the list to manage profiles
Double-click a name to rename it</translation>
    </message>
    <message>
        <source>已修改</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>当前按键</source>
        <translation>Selected key</translation>
    </message>
</context>
<context>
    <name>solvane::AutoSwitcher</name>
    <message>
        <source>当前配置：%1</source>
        <translation>Active profile: %1</translation>
    </message>
    <message>
        <source>自动切换正在等待：窗口中有尚未保存到键盘的更改</source>
        <translation>Automatic switching waits: the window holds changes that are not on the keyboard</translation>
    </message>
    <message>
        <source>自动切换已暂停：本小时的切换次数已用完，以保护键盘的存储</source>
        <translation>Automatic switching paused: this hour&apos;s switches are used up, to spare the keyboard&apos;s memory</translation>
    </message>
    <message>
        <source>键盘配置已切换</source>
        <translation>Keyboard profile switched</translation>
    </message>
    <message>
        <source>自动切换规则文件已损坏</source>
        <translation>The automatic switching rules file is damaged</translation>
    </message>
</context>
<context>
    <name>solvane::CAutoSwitchDlg</name>
    <message>
        <source>自动切换</source>
        <translation>Automatic Switching</translation>
    </message>
    <message>
        <source>自动切换…</source>
        <translation>Automatic switching…</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>按前台程序自动切换配置</source>
        <translation>Switch profiles by the application in front</translation>
    </message>
    <message>
        <source>切换时发送通知</source>
        <translation>Notify when switching</translation>
    </message>
    <message>
        <source>添加运行中的程序</source>
        <translation>Add running app</translation>
    </message>
    <message>
        <source>更改配置</source>
        <translation>Change profile</translation>
    </message>
    <message>
        <source>删除规则</source>
        <translation>Remove rule</translation>
    </message>
    <message>
        <source>按名称添加</source>
        <translation>Add by name</translation>
    </message>
    <message>
        <source>更改默认配置</source>
        <translation>Change default</translation>
    </message>
    <message>
        <source>规则</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>程序名称</source>
        <translation>Application name</translation>
    </message>
    <message>
        <source>前台程序：%1（来源：%2）</source>
        <translation>In front: %1 (from %2)</translation>
    </message>
    <message>
        <source>前台程序：尚未获知（来源：%1）</source>
        <translation>In front: not known yet (from %1)</translation>
    </message>
    <message>
        <source>其他程序：%1</source>
        <translation>Other applications: %1</translation>
    </message>
    <message>
        <source>保持键盘上的配置</source>
        <translation>keep the keyboard&apos;s profile</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>%1（配置不存在）</source>
        <translation>%1 (no such profile)</translation>
    </message>
    <message>
        <source>选择程序</source>
        <translation>Choose an application</translation>
    </message>
    <message>
        <source>选择配置</source>
        <translation>Choose a profile</translation>
    </message>
    <message>
        <source>GNOME 只通过 Solvane 的扩展告知前台程序。请在终端中启用它，然后重新登录：</source>
        <translation>GNOME tells the application in front only through Solvane&apos;s extension. Enable it in a terminal, then log in again:</translation>
    </message>
    <message>
        <source>请选择一条规则
</source>
        <translation>Select a rule first
</translation>
    </message>
    <message>
        <source>还没有配置：请先在配置管理中新建一个配置
</source>
        <translation>There is no profile yet: make one in the Profile Manager first
</translation>
    </message>
    <message>
        <source>没有找到尚无规则的运行中程序，请按名称添加
</source>
        <translation>No running application without a rule was found; add one by name
</translation>
    </message>
    <message>
        <source>程序名称无效：名称不能为空，不能包含控制字符，且不能超过255个字节
</source>
        <translation>Invalid application name: it must not be empty, must not contain control characters and must be at most 255 bytes long
</translation>
    </message>
    <message>
        <source>自动切换规则文件已损坏，未作任何更改：
</source>
        <translation>The automatic switching rules file is damaged; nothing was changed:
</translation>
    </message>
    <message>
        <source>无法保存自动切换规则
</source>
        <translation>Could not save the automatic switching rules
</translation>
    </message>
</context>
<context>
    <name>solvane::CConfigureDlg</name>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>加载</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>配置</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>配置管理</source>
        <translation>Profile Manager</translation>
    </message>
    <message>
        <source>最多可以存储6个配置
</source>
        <translation>You can keep up to 6 profiles.
</translation>
    </message>
    <message>
        <source>请选择一个配置文件拷贝
</source>
        <translation>Please select a profile to copy.
</translation>
    </message>
    <message>
        <source>请选择一个配置文件存储
</source>
        <translation>Please select the profile to save into.
</translation>
    </message>
    <message>
        <source>请选择一个配置文件打开
</source>
        <translation>Please select the profile to load into.
</translation>
    </message>
    <message>
        <source>请至少保留一个配置文件
</source>
        <translation>Please keep at least one profile.
</translation>
    </message>
    <message>
        <source>请选择一个配置文件删除
</source>
        <translation>Please select a profile to delete.
</translation>
    </message>
    <message>
        <source>删除当前配置文件吗</source>
        <translation>Delete the selected profile?</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>The profile could not be renamed.</translation>
    </message>
    <message>
        <source>配置名称无效：名称不能为空，不能是“.”或“..”，不能包含“/”、“\”或控制字符
</source>
        <translation>Invalid profile name: a name cannot be empty, “.” or “..”, nor contain “/”, “\” or control characters.
</translation>
    </message>
    <message>
        <source>配置名称太长，无法保存
</source>
        <translation>The profile name is too long to be saved.
</translation>
    </message>
    <message>
        <source>所选文件不是配置文件（配置文件的大小为7480或204340字节）
</source>
        <translation>The selected file is not a profile (a profile is 7480 or 204340 bytes long).
</translation>
    </message>
    <message>
        <source>无法读取文件
</source>
        <translation>The file cannot be read.
</translation>
    </message>
    <message>
        <source>无法写入配置文件
</source>
        <translation>The profile cannot be written.
</translation>
    </message>
    <message>
        <source>无法删除配置文件
</source>
        <translation>The profile cannot be deleted.
</translation>
    </message>
    <message>
        <source>配置已更改，但自动切换规则未能随之更新
</source>
        <translation>The profile was changed, but the automatic switching rules that name it could not follow.
</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>bin Files(*.bin)</source>
        <translation>Profiles (*.bin)</translation>
    </message>
    <message>
        <source>复制 </source>
        <translation>Copy of </translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>自动切换…</source>
        <translation>Automatic switching…</translation>
    </message>
</context>
<context>
    <name>solvane::CKeyMap</name>
    <message>
        <source>当前按键：</source>
        <translation>Current key: </translation>
    </message>
    <message>
        <source>单键/组合键</source>
        <translation>Key/Combo</translation>
    </message>
    <message>
        <source>宏</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>基本功能</source>
        <translation>Functions</translation>
    </message>
    <message>
        <source>高级功能</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>单键</source>
        <translation>Single key</translation>
    </message>
    <message>
        <source>组合键</source>
        <translation>Combination</translation>
    </message>
    <message>
        <source>播放声音</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>启动程序</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>禁用按键</source>
        <translation>Disable key</translation>
    </message>
    <message>
        <source>初始值</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>mp3 Files(*.mp3)</source>
        <translation>MP3 files (*.mp3)</translation>
    </message>
    <message>
        <source>exe Files(*.exe)</source>
        <translation>Programs (*.exe)</translation>
    </message>
    <message>
        <source>txt Files(*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>修改接收路径</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>请选择子项</source>
        <translation>Please choose one of the items of this group.</translation>
    </message>
    <message>
        <source>请选择一项高级功能</source>
        <translation>Please choose one of the advanced functions.</translation>
    </message>
    <message>
        <source>键盘只能保存32个宏，请选择前32个宏中的一个</source>
        <translation>The keyboard holds only 32 macros: please choose one of the first 32.</translation>
    </message>
    <message>
        <source>路径太长：最多255个字符</source>
        <translation>The path is too long: 255 characters at most.</translation>
    </message>
    <message>
        <source>此按键不能用于高级功能</source>
        <translation>This key cannot be used for advanced functions.</translation>
    </message>
    <message>
        <source>多媒体播放器</source>
        <translation>Media player</translation>
    </message>
    <message>
        <source>上一曲</source>
        <translation>Previous track</translation>
    </message>
    <message>
        <source>下一曲</source>
        <translation>Next track</translation>
    </message>
    <message>
        <source>停止-播放</source>
        <translation>Play/Pause</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>音量+</source>
        <translation>Volume up</translation>
    </message>
    <message>
        <source>音量-</source>
        <translation>Volume down</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>多媒体</source>
        <translation>Multimedia</translation>
    </message>
    <message>
        <source>快捷键</source>
        <translation>Shortcuts</translation>
    </message>
    <message>
        <source>我的电脑</source>
        <translation>My Computer</translation>
    </message>
    <message>
        <source>任务管理器</source>
        <translation>Task Manager</translation>
    </message>
    <message>
        <source>浏览器-主页</source>
        <translation>Browser home</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>浏览：%1</source>
        <translation>Browse: %1</translation>
    </message>
    <message>
        <source>已捕获：%1</source>
        <translation>Captured: %1</translation>
    </message>
    <message>
        <source>单击或按回车键，再按下要指定的键或组合键，全部松开即完成</source>
        <translation>Click or press Enter, then press the key or combination to assign; it is taken when all keys are up</translation>
    </message>
    <message>
        <source>Tab 键在各部分间移动，回车键或空格键按下，Esc 键取消</source>
        <translation>Tab moves between the parts, Enter or Space presses, Esc cancels</translation>
    </message>
    <message>
        <source>请按下要指定的键或组合键</source>
        <translation>Press the key or combination to assign</translation>
    </message>
</context>
<context>
    <name>solvane::CMacroRecordDlg</name>
    <message>
        <source>在之前开始录入</source>
        <translation>Record before</translation>
    </message>
    <message>
        <source>在之后开始录入</source>
        <translation>Record after</translation>
    </message>
    <message>
        <source>插入鼠标按键</source>
        <translation>Insert mouse button</translation>
    </message>
    <message>
        <source>左键</source>
        <translation>Left button</translation>
    </message>
    <message>
        <source>右键</source>
        <translation>Right button</translation>
    </message>
    <message>
        <source>中键</source>
        <translation>Middle button</translation>
    </message>
    <message>
        <source>压下</source>
        <translation>Press</translation>
    </message>
    <message>
        <source>释放</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>单击</source>
        <translation>Click</translation>
    </message>
    <message>
        <source>插入延迟</source>
        <translation>Insert delay</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>宏指令_</source>
        <translation>Macro_</translation>
    </message>
    <message>
        <source>宏管理器</source>
        <translation>Macro Manager</translation>
    </message>
    <message>
        <source>选择宏</source>
        <translation>Macros</translation>
    </message>
    <message>
        <source>按键系列</source>
        <translation>Key sequence</translation>
    </message>
    <message>
        <source>录制选项</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>记录按键动作</source>
        <translation>Keep delays</translation>
    </message>
    <message>
        <source>间的延迟</source>
        <translation>between keys</translation>
    </message>
    <message>
        <source>循环次数</source>
        <translation>Loop count</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>宏管理</source>
        <translation>Macro Manager</translation>
    </message>
    <message>
        <source>请选择一个宏指令文件录制
</source>
        <translation>Please select a macro to record.
</translation>
    </message>
    <message>
        <source>请选择一个宏指令文件删除
</source>
        <translation>Please select a macro to delete.
</translation>
    </message>
    <message>
        <source>确认删除吗？</source>
        <translation>Delete the selected macro?</translation>
    </message>
    <message>
        <source>请编辑当前延时
</source>
        <translation>This is a delay: double-click it to change it.
</translation>
    </message>
    <message>
        <source>宏指令已满，不能再添加按键动作
</source>
        <translation>The macro is full: no more key actions fit in it.
</translation>
    </message>
    <message>
        <source>无法读取键盘按键，不能录制
</source>
        <translation>The keyboard&apos;s keys cannot be read, so nothing can be recorded.
</translation>
    </message>
    <message>
        <source>开始录制</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>停止录制</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>solvane::CNoKeyboardDlg</name>
    <message>
        <source>没有找到游戏键盘</source>
        <translation>No gaming keyboard found</translation>
    </message>
    <message>
        <source>复制命令</source>
        <translation>Copy the commands</translation>
    </message>
    <message>
        <source>没有键盘也可以：在内置的虚拟键盘上试用全部功能，它会记住你的设置。</source>
        <translation>No keyboard at hand? Try everything on the built-in virtual keyboard; it keeps your settings.</translation>
    </message>
    <message>
        <source>试用虚拟键盘</source>
        <translation>Try the virtual keyboard</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>请检查键盘的 USB 线是否插好，也可以换一个 USB 接口。
键盘插好后，Solvane 会自动读取它。</source>
        <translation>Check that the keyboard&apos;s USB cable is plugged in, or try another USB port.
Once it is plugged in, Solvane reads it by itself.</translation>
    </message>
    <message>
        <source>键盘已连接，但当前用户没有权限打开它。
请在终端中运行下面的命令，然后重新插拔键盘：</source>
        <translation>The keyboard is connected, but this user may not open it.
Run these commands in a terminal, then unplug and replug the keyboard:</translation>
    </message>
</context>
<context>
    <name>solvane::CVelmoraDlg</name>
    <message>
        <source>Update驱动更新</source>
        <translation>Driver update</translation>
    </message>
    <message>
        <source>Ver1.0</source>
        <translation>Version 1.0</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>灯光</source>
        <translation>Lighting</translation>
    </message>
    <message>
        <source>效果</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>慢</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>快</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>暗</source>
        <translation>Dim</translation>
    </message>
    <message>
        <source>亮</source>
        <translation>Bright</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>宏管理器</source>
        <translation>Macros</translation>
    </message>
    <message>
        <source>游戏模式      Win Lock模式</source>
        <translation>Game mode     Win Lock</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>On</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>按键响应时间</source>
        <translation>Key response time</translation>
    </message>
    <message>
        <source>USB报告率</source>
        <translation>USB report rate</translation>
    </message>
    <message>
        <source>The Profile is running.</source>
        <translation>Solvane is already running.</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>系统没有检测到游戏键盘！</source>
        <translation>No gaming keyboard was found.</translation>
    </message>
    <message>
        <source>检测到游戏键盘，但没有权限打开它。
请安装 udev 规则 70-solvane.rules（见 README），然后重新插拔键盘。</source>
        <translation>The gaming keyboard is there, but you have no permission to open it.
Install the udev rule 70-solvane.rules (see the README), then unplug and replug the keyboard.</translation>
    </message>
    <message>
        <source>关于 Velmora(&amp;A)...</source>
        <translation>&amp;About Velmora...</translation>
    </message>
    <message>
        <source>关于 Velmora</source>
        <translation>About Velmora</translation>
    </message>
    <message>
        <source>Velmora 1.0 版</source>
        <translation>Velmora version 1.0</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>设置未能写入键盘。
</source>
        <translation>The settings could not be written to the keyboard.
</translation>
    </message>
    <message>
        <source>出厂设置</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>确认恢复至出厂设置吗？</source>
        <translation>Restore the keyboard&apos;s factory settings?</translation>
    </message>
    <message>
        <source>未能恢复键盘的出厂设置。
</source>
        <translation>The keyboard&apos;s factory settings could not be restored.
</translation>
    </message>
    <message>
        <source>固件更新</source>
        <translation>Firmware Update</translation>
    </message>
    <message>
        <source>检测到键盘版本与Driver的版本不匹配，是否进行更新？</source>
        <translation>The keyboard&apos;s firmware does not match this version of the driver. Update the firmware now?</translation>
    </message>
    <message>
        <source>全亮</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>呼吸</source>
        <translation>Breathing</translation>
    </message>
    <message>
        <source>波浪</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>随按渐灭</source>
        <translation>Reactive</translation>
    </message>
    <message>
        <source>跑马</source>
        <translation>Marquee</translation>
    </message>
    <message>
        <source>涟漪</source>
        <translation>Ripple</translation>
    </message>
    <message>
        <source>录制图片</source>
        <translation>Record pattern</translation>
    </message>
    <message>
        <source>录制图片显示1</source>
        <translation>Pattern 1</translation>
    </message>
    <message>
        <source>录制图片显示2</source>
        <translation>Pattern 2</translation>
    </message>
    <message>
        <source>录制图片显示3</source>
        <translation>Pattern 3</translation>
    </message>
    <message>
        <source>录制图片显示4</source>
        <translation>Pattern 4</translation>
    </message>
    <message>
        <source>录制图片显示5</source>
        <translation>Pattern 5</translation>
    </message>
    <message>
        <source>找不到数据文件夹：请用 --data-dir 指定，或设置 SOLVANE_DATA_DIR 或 HOME。</source>
        <translation>No data folder was found: name one with --data-dir, or set SOLVANE_DATA_DIR or HOME.</translation>
    </message>
    <message>
        <source>数据文件夹不能使用。
</source>
        <translation>The data folder cannot be used.
</translation>
    </message>
    <message>
        <source>虚拟键盘的状态文件不能使用。
</source>
        <translation>The virtual keyboard&apos;s state file cannot be used.
</translation>
    </message>
    <message>
        <source>未能恢复出厂设置，键盘未作改动。
</source>
        <translation>The factory settings were not restored; the keyboard is unchanged.
</translation>
    </message>
    <message>
        <source>键盘已恢复出厂设置，但按键设置未能保存到 keymap.bin。
</source>
        <translation>The keyboard is back to its factory settings, but the key assignments could not be saved to keymap.bin.
</translation>
    </message>
    <message>
        <source>设置已写入键盘，但键盘未能保存它们。
</source>
        <translation>The settings were written to the keyboard, but the keyboard could not keep them.
</translation>
    </message>
    <message>
        <source>当前配置中没有按键映射（例如新建的空配置）。
</source>
        <translation>The current profile has no key assignments (a new, empty profile, for example).
</translation>
    </message>
    <message>
        <source>当前配置中大部分按键没有映射，配置已损坏。
</source>
        <translation>Most keys of the current profile have no assignment: the profile is damaged.
</translation>
    </message>
    <message>
        <source>当前配置禁用了所有按键。
</source>
        <translation>The current profile disables every key.
</translation>
    </message>
    <message>
        <source>请载入其他配置，使用“恢复”，或重新启动本程序以读回键盘中的设置。</source>
        <translation>Load another profile, use “Reset”, or restart the program to read the keyboard&apos;s settings back.</translation>
    </message>
    <message>
        <source>按键设置未能保存。
</source>
        <translation>The key assignment could not be saved.
</translation>
    </message>
    <message>
        <source>宏未能保存。
</source>
        <translation>The macros could not be saved.
</translation>
    </message>
    <message>
        <source>设置未能保存到 keymap.bin。
</source>
        <translation>The settings could not be saved to keymap.bin.
</translation>
    </message>
    <message>
        <source>键盘的回答不可能是它保存的设置，读取的内容未被采用，现有设置保持不变。
</source>
        <translation>The keyboard&apos;s answer cannot be the settings it holds: nothing of what was read was taken, and the settings stay as they were.
</translation>
    </message>
    <message>
        <source>宏管理</source>
        <translation>Macro Manager</translation>
    </message>
    <message>
        <source>宏管理器打开期间，另一个程序修改了宏文件 MacroDefine.bin。
确定：用这里的修改替换它；取消：放弃这里的修改，保留另一个程序的宏。</source>
        <translation>Another program changed the macro file MacroDefine.bin while the Macro Manager was open.
OK: replace it with the changes made here. Cancel: discard them and keep the other program&apos;s macros.</translation>
    </message>
    <message>
        <source>键盘中保存的设置与写入的不一致：%1</source>
        <translation>The keyboard holds other settings than were written: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>游戏模式</source>
        <translation>Game mode</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Key assignments</translation>
    </message>
    <message>
        <source>按键开关</source>
        <translation>Enabled keys</translation>
    </message>
    <message>
        <source>宏 %1</source>
        <translation>Macro %1</translation>
    </message>
    <message>
        <source>有更改尚未保存到键盘</source>
        <translation>Changes not saved to the keyboard</translation>
    </message>
    <message>
        <source>有更改尚未保存到键盘。
退出前是否保存？</source>
        <translation>Some changes are not saved to the keyboard.
Save them before quitting?</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>撤销保存</source>
        <translation>Undo Save</translation>
    </message>
    <message>
        <source>撤销恢复出厂设置</source>
        <translation>Undo Factory Reset</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>确认将键盘恢复至 %1 保存前的设置吗？</source>
        <translation>Undo the save of %1 on the keyboard?</translation>
    </message>
    <message>
        <source>确认将键盘恢复至 %1 恢复出厂设置前的设置吗？</source>
        <translation>Undo the factory reset of %1 on the keyboard?</translation>
    </message>
    <message>
        <source>确认将键盘恢复至 %1 撤销前的设置吗？</source>
        <translation>Take back the undo of %1 on the keyboard?</translation>
    </message>
    <message>
        <source>尚未保存到键盘的更改将被放弃。
</source>
        <translation>Changes not saved to the keyboard will be discarded.
</translation>
    </message>
    <message>
        <source>没有可以撤销的保存。</source>
        <translation>There is no save to undo.</translation>
    </message>
    <message>
        <source>未能将键盘恢复至之前的设置。
</source>
        <translation>The keyboard could not be returned to its earlier settings.
</translation>
    </message>
    <message>
        <source>已设置启动键（播放声音、运行程序、打开文件或文件夹），但本程序看不到键盘上的按键，启动键不会生效。
要允许本程序读取游戏键盘的按键，请运行：
%1
然后重新插拔键盘。</source>
        <translation>Launch keys are assigned (play a sound, run a program, open a file or folder), but this program cannot see the keyboard&apos;s keys, so they will not work.
To let it read the gaming keyboard&apos;s keys, run:
%1
then unplug and replug the keyboard.</translation>
    </message>
    <message>
        <source>启动键不会生效：看不到键盘上的按键（见 README 中的 71-solvane-launch-keys.rules）</source>
        <translation>Launch keys will not work: the keyboard&apos;s keys cannot be seen (see 71-solvane-launch-keys.rules in the README)</translation>
    </message>
    <message>
        <source>开机启动</source>
        <translation>Start at login</translation>
    </message>
    <message>
        <source>未能更改开机启动设置。
</source>
        <translation>Starting at login could not be switched on or off.
</translation>
    </message>
    <message>
        <source>全部重新写入键盘</source>
        <translation>Write everything again</translation>
    </message>
    <message>
        <source>打开 Solvane</source>
        <translation>Open Solvane</translation>
    </message>
    <message>
        <source>未连接游戏键盘</source>
        <translation>No gaming keyboard connected</translation>
    </message>
    <message>
        <source>正在保存到键盘…</source>
        <translation>Saving to the keyboard…</translation>
    </message>
    <message>
        <source>正在恢复出厂设置…</source>
        <translation>Restoring the factory settings…</translation>
    </message>
    <message>
        <source>正在恢复之前的设置…</source>
        <translation>Restoring the earlier settings…</translation>
    </message>
    <message>
        <source>已保存到键盘。</source>
        <translation>Saved to the keyboard.</translation>
    </message>
    <message>
        <source>键盘已恢复出厂设置。</source>
        <translation>The keyboard is back to its factory settings.</translation>
    </message>
    <message>
        <source>键盘已恢复至之前的设置。</source>
        <translation>The keyboard&apos;s earlier settings are back.</translation>
    </message>
    <message>
        <source>键盘固件已是最新版本（%1）。</source>
        <translation>The keyboard&apos;s firmware is up to date (%1).</translation>
    </message>
    <message>
        <source>键盘已是这些设置，无需写入。</source>
        <translation>The keyboard already holds these settings; nothing was written.</translation>
    </message>
    <message>
        <source>另一个程序正在使用键盘，它用完后继续……</source>
        <translation>Another program is using the keyboard; carrying on when it is done…</translation>
    </message>
    <message>
        <source>正在等待与键盘的传输结束，然后退出……</source>
        <translation>Waiting for the transfer with the keyboard to end, then quitting…</translation>
    </message>
</context>
<context>
    <name>solvane::FailureText</name>
    <message>
        <source>命名管道（FIFO）</source>
        <translation>a named pipe (FIFO)</translation>
    </message>
    <message>
        <source>套接字</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>字符设备</source>
        <translation>a character device</translation>
    </message>
    <message>
        <source>块设备</source>
        <translation>a block device</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>特殊文件</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>它是%1，不是普通文件，未作改动</source>
        <translation>it is %1, not a regular file, and was left alone</translation>
    </message>
    <message>
        <source>它不是本程序的文件，未作改动</source>
        <translation>it is not a file of this program and was left alone</translation>
    </message>
    <message>
        <source>另一个程序正在修改数据文件夹，请稍后再试</source>
        <translation>another program is changing the data folder; please try again later</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>无法替换 %1：%2</source>
        <translation>Cannot replace %1: %2</translation>
    </message>
    <message>
        <source>无法锁定 %1：%2</source>
        <translation>Cannot lock %1: %2</translation>
    </message>
    <message>
        <source>无法重命名为 %1：%2</source>
        <translation>Cannot rename to %1: %2</translation>
    </message>
    <message>
        <source>无法删除 %1：%2</source>
        <translation>Cannot delete %1: %2</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1：%2</source>
        <translation>Cannot create the folder %1: %2</translation>
    </message>
    <message>
        <source>系统没有检测到游戏键盘！</source>
        <translation>No gaming keyboard was found.</translation>
    </message>
    <message>
        <source>键盘已断开连接。
</source>
        <translation>The keyboard was disconnected.
</translation>
    </message>
    <message>
        <source>键盘没有响应。
</source>
        <translation>The keyboard did not answer.
</translation>
    </message>
</context>
<context>
    <name>solvane::KeyDescription</name>
    <message>
        <source>%1，发送 %2</source>
        <translation>%1, sends %2</translation>
    </message>
    <message>
        <source>%1，运行宏 %2</source>
        <translation>%1, runs macro %2</translation>
    </message>
    <message>
        <source>%1，功能：%2</source>
        <translation>%1, function %2</translation>
    </message>
    <message>
        <source>%1，播放 %2</source>
        <translation>%1, plays %2</translation>
    </message>
    <message>
        <source>%1，启动 %2</source>
        <translation>%1, starts %2</translation>
    </message>
    <message>
        <source>%1，打开文件 %2</source>
        <translation>%1, opens file %2</translation>
    </message>
    <message>
        <source>%1，打开目录 %2</source>
        <translation>%1, opens folder %2</translation>
    </message>
    <message>
        <source>%1，已禁用</source>
        <translation>%1, disabled</translation>
    </message>
    <message>
        <source>%1（已更改）</source>
        <translation>%1 (changed)</translation>
    </message>
</context>
<context>
    <name>solvane::MainWindowParts</name>
    <message>
        <source>已保存到键盘</source>
        <translation>Saved to the keyboard</translation>
    </message>
    <message>
        <source>没有保存到键盘</source>
        <translation>Not saved to the keyboard</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>支持网页</source>
        <translation>Support web page</translation>
    </message>
    <message>
        <source>配置</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>游戏模式开启</source>
        <translation>Game mode on</translation>
    </message>
    <message>
        <source>游戏模式关闭</source>
        <translation>Game mode off</translation>
    </message>
    <message>
        <source>Win Lock开启</source>
        <translation>Win Lock on</translation>
    </message>
    <message>
        <source>Win Lock关闭</source>
        <translation>Win Lock off</translation>
    </message>
    <message>
        <source>方向：上</source>
        <translation>Direction: up</translation>
    </message>
    <message>
        <source>方向：下</source>
        <translation>Direction: down</translation>
    </message>
    <message>
        <source>方向：右</source>
        <translation>Direction: right</translation>
    </message>
    <message>
        <source>方向：左</source>
        <translation>Direction: left</translation>
    </message>
</context>
<context>
    <name>solvane::QtUserPrompts</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
