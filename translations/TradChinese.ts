<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>CAboutDialog</name>
    <message>
        <source>Name:</source>
        <translation>名稱：</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Release Date:</source>
        <translation>發佈日期：</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>電子郵件：</translation>
    </message>
    <message>
        <source>HomePage:</source>
        <translation>首頁：</translation>
    </message>
</context>
<context>
    <name>CAlarmConfigWidget</name>
    <message>
        <source>Global Config</source>
        <translation>全域設定</translation>
    </message>
</context>
<context>
    <name>CAlarmGlobalConfigWidget</name>
    <message>
        <source>Monitor Detect</source>
        <translation>移動偵測</translation>
    </message>
    <message>
        <source>Camera Masking</source>
        <translation>視訊遮蔽</translation>
    </message>
    <message>
        <source>Video Loss</source>
        <translation>視訊遺失</translation>
    </message>
    <message>
        <source>IO Alarm</source>
        <translation>IO警報</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>聲音</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>Success!</source>
        <translation>成功!</translation>
    </message>
    <message>
        <source>Select Sound File</source>
        <translation>選擇聲音檔案</translation>
    </message>
    <message>
        <source>Sound File</source>
        <translation>聲音檔案</translation>
    </message>
</context>
<context>
    <name>CAlarmInfoWidget</name>
    <message>
        <source>Untreated</source>
        <translation>未處理</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>清除清單</translation>
    </message>
</context>
<context>
    <name>CAppLifecycle</name>
    <message>
        <source>is runnig</source>
        <translation>正在執行</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>The program&apos;s files %1 are missing from %2: pictures, sounds or translations will be missing.</source>
        <translation>程式檔案 %1 在 %2 中缺失：圖片、聲音或翻譯將無法顯示。</translation>
    </message>
</context>
<context>
    <name>CBottomWidget</name>
    <message>
        <source>User:</source>
        <translation>使用者：</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>時間：</translation>
    </message>
</context>
<context>
    <name>CColorControl</name>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色調</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>對比度</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>飽和度</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
</context>
<context>
    <name>CColorControlWidget</name>
    <message>
        <source>VideoColor</source>
        <translation>視訊色彩</translation>
    </message>
</context>
<context>
    <name>CDesktopInfoTipWidget</name>
    <message>
        <source>Double click to see the messages</source>
        <translation>按兩下查看訊息</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隱藏</translation>
    </message>
</context>
<context>
    <name>CDisplayWidget</name>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>No disk has been set yet, go to set?</source>
        <translation>尚未設定錄影磁碟，是否前往設定？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Press the key 'ESC' to exit the full screen</source>
        <translation>按「ESC」鍵退出全螢幕</translation>
    </message>
    <message>
        <source>No Power!</source>
        <translation>沒有權限！</translation>
    </message>
</context>
<context>
    <name>CGlobalLogic</name>
    <message>
        <source>View Name</source>
        <translation>檢視名稱</translation>
    </message>
    <message>
        <source>Local Playback</source>
        <translation>本機回放</translation>
    </message>
    <message>
        <source>Device Playback</source>
        <translation>裝置回放</translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Invalid Param</source>
        <translation>參數無效</translation>
    </message>
    <message>
        <source>Device Not Exist</source>
        <translation>裝置不存在</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>逾時</translation>
    </message>
    <message>
        <source>Connect Server Error!</source>
        <translation>連線伺服器失敗！</translation>
    </message>
    <message>
        <source>Group Not Exist</source>
        <translation>群組不存在</translation>
    </message>
    <message>
        <source>Invalid Password</source>
        <translation>密碼錯誤</translation>
    </message>
    <message>
        <source>User Not Exist</source>
        <translation>使用者不存在</translation>
    </message>
    <message>
        <source>Device Name Is Exist</source>
        <translation>裝置名稱已存在</translation>
    </message>
    <message>
        <source>Function is not supported</source>
        <translation>不支援此功能</translation>
    </message>
    <message>
        <source>User is Locked</source>
        <translation>使用者已鎖定</translation>
    </message>
    <message>
        <source>In BlackList</source>
        <translation>在黑名單中</translation>
    </message>
    <message>
        <source>Sound Device Unavailable</source>
        <translation>音訊裝置不可用</translation>
    </message>
    <message>
        <source>Take effect affter reboot device</source>
        <translation>重新啟動裝置後生效</translation>
    </message>
    <message>
        <source>Unknow Error</source>
        <translation>未知錯誤</translation>
    </message>
    <message>
        <source>Capture Failed!</source>
        <translation>擷取畫面失敗！</translation>
    </message>
    <message>
        <source>Stream Type:</source>
        <translation>串流類型：</translation>
    </message>
    <message>
        <source>Main Stream</source>
        <translation>主串流</translation>
    </message>
    <message>
        <source>Sub Stream</source>
        <translation>子串流</translation>
    </message>
    <message>
        <source>Reboot error</source>
        <translation>重新啟動失敗</translation>
    </message>
    <message>
        <source>Reboot device success</source>
        <translation>重新啟動裝置成功</translation>
    </message>
</context>
<context>
    <name>CHomeWidget</name>
    <message>
        <source>General Functions</source>
        <translation>常用功能</translation>
    </message>
    <message>
        <source>Config Manager</source>
        <translation>配置管理</translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation>擴充功能</translation>
    </message>
</context>
<context>
    <name>CLogInfoClient</name>
    <message>
        <source>Login</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>Start Preview</source>
        <translation>開始預覽</translation>
    </message>
    <message>
        <source>Stop Preview</source>
        <translation>停止預覽</translation>
    </message>
    <message>
        <source>Start Record</source>
        <translation>開始錄影</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>停止錄影</translation>
    </message>
    <message>
        <source>Start Playback</source>
        <translation>開始回放</translation>
    </message>
    <message>
        <source>Stop Playback</source>
        <translation>停止回放</translation>
    </message>
    <message>
        <source>Download Record</source>
        <translation>下載錄影</translation>
    </message>
    <message>
        <source>Open Sound</source>
        <translation>開啟聲音</translation>
    </message>
    <message>
        <source>Close Sound</source>
        <translation>關閉聲音</translation>
    </message>
    <message>
        <source>Start Talk</source>
        <translation>開始對講</translation>
    </message>
    <message>
        <source>Stop Talk</source>
        <translation>停止對講</translation>
    </message>
    <message>
        <source>PTZ Control</source>
        <translation>雲台控制</translation>
    </message>
    <message>
        <source>Change Video Color</source>
        <translation>調整視訊顏色</translation>
    </message>
    <message>
        <source>Save View</source>
        <translation>儲存檢視</translation>
    </message>
    <message>
        <source>Remove View</source>
        <translation>刪除檢視</translation>
    </message>
    <message>
        <source>Call View</source>
        <translation>調用檢視</translation>
    </message>
    <message>
        <source>Save Tour Node</source>
        <translation>儲存輪巡節點</translation>
    </message>
    <message>
        <source>Remove Tour Node</source>
        <translation>刪除輪巡節點</translation>
    </message>
    <message>
        <source>Call Tour</source>
        <translation>調用輪巡</translation>
    </message>
    <message>
        <source>Video Loss</source>
        <translation>視訊遺失</translation>
    </message>
    <message>
        <source>External</source>
        <translation>外部警報</translation>
    </message>
    <message>
        <source>Motion Detect</source>
        <translation>移動偵測</translation>
    </message>
    <message>
        <source>Video Analyse</source>
        <translation>視訊分析</translation>
    </message>
    <message>
        <source>Camera Masking</source>
        <translation>視訊遮擋</translation>
    </message>
    <message>
        <source>Disk Full</source>
        <translation>硬碟已滿</translation>
    </message>
    <message>
        <source>Disk Error</source>
        <translation>硬碟錯誤</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>上一頁</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>下一頁</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>設備</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>BeginTime:</source>
        <translation>開始時間:</translation>
    </message>
    <message>
        <source>EndTime:</source>
        <translation>結束時間:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>類型:</translation>
    </message>
    <message>
        <source>Operation Log</source>
        <translation>操作日誌</translation>
    </message>
    <message>
        <source>Alarm Log</source>
        <translation>警報日誌</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>結束</translation>
    </message>
</context>
<context>
    <name>CLogInfoDevice</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>SystemManager</source>
        <translation>系統管理</translation>
    </message>
    <message>
        <source>ConfigOperation</source>
        <translation>配置操作</translation>
    </message>
    <message>
        <source>StorageManager</source>
        <translation>儲存管理</translation>
    </message>
    <message>
        <source>AlarmEvent</source>
        <translation>警報事件</translation>
    </message>
    <message>
        <source>RecordOperation</source>
        <translation>錄影操作</translation>
    </message>
    <message>
        <source>UserManager</source>
        <translation>使用者管理</translation>
    </message>
    <message>
        <source>FileAccess</source>
        <translation>檔案存取</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>上一頁</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>下一頁</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>Begin Time:</source>
        <translation>開始時間:</translation>
    </message>
    <message>
        <source>End Time:</source>
        <translation>結束時間:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>類型:</translation>
    </message>
    <message>
        <source>Device Name:</source>
        <translation>設備名稱:</translation>
    </message>
    <message>
        <source>There is no device!</source>
        <translation>沒有設備!</translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation>關機</translation>
    </message>
    <message>
        <source>Time Changed</source>
        <translation>時間已變更</translation>
    </message>
    <message>
        <source>Modify Time</source>
        <translation>修改時間</translation>
    </message>
    <message>
        <source>Recover Time</source>
        <translation>恢復時間</translation>
    </message>
    <message>
        <source>NTP</source>
        <translation>NTP</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation>清除日誌</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>重新啟動</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升級</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Set Time</source>
        <translation>設定時間</translation>
    </message>
    <message>
        <source>Nat Server</source>
        <translation>NAT伺服器</translation>
    </message>
    <message>
        <source>Save System State</source>
        <translation>儲存系統狀態</translation>
    </message>
    <message>
        <source>Set Driver</source>
        <translation>設定硬碟</translation>
    </message>
    <message>
        <source>ClearDriver</source>
        <translation>清除硬碟</translation>
    </message>
    <message>
        <source>Disk Over</source>
        <translation>硬碟已滿</translation>
    </message>
    <message>
        <source>Disk Changed</source>
        <translation>硬碟變更</translation>
    </message>
    <message>
        <source>Disk Error</source>
        <translation>硬碟錯誤</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢復</translation>
    </message>
    <message>
        <source>Add User</source>
        <translation>新增使用者</translation>
    </message>
    <message>
        <source>Modify User</source>
        <translation>修改使用者</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>刪除使用者</translation>
    </message>
    <message>
        <source>Modify Password</source>
        <translation>修改密碼</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>新增群組</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>刪除群組</translation>
    </message>
    <message>
        <source>Modify Group</source>
        <translation>修改群組</translation>
    </message>
    <message>
        <source>File Access Error</source>
        <translation>檔案存取錯誤</translation>
    </message>
    <message>
        <source>File Search</source>
        <translation>檔案搜尋</translation>
    </message>
    <message>
        <source>File Access</source>
        <translation>檔案存取</translation>
    </message>
    <message>
        <source>Manual Record</source>
        <translation>手動錄影</translation>
    </message>
    <message>
        <source>Timing Record</source>
        <translation>定時錄影</translation>
    </message>
    <message>
        <source>Close Record</source>
        <translation>關閉錄影</translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Local Alarm</source>
        <translation>本機警報</translation>
    </message>
    <message>
        <source>Alarm Net</source>
        <translation>網路警報</translation>
    </message>
    <message>
        <source>Alarm Manual</source>
        <translation>手動警報</translation>
    </message>
    <message>
        <source>Motion Detect</source>
        <translation>移動偵測</translation>
    </message>
    <message>
        <source>Loss Detect</source>
        <translation>視訊遺失</translation>
    </message>
    <message>
        <source>Camera Masking</source>
        <translation>視訊遮擋</translation>
    </message>
    <message>
        <source>Video Split</source>
        <translation>視訊分割</translation>
    </message>
    <message>
        <source>Storage Failure</source>
        <translation>儲存故障</translation>
    </message>
    <message>
        <source>Storage Low Space</source>
        <translation>儲存空間不足</translation>
    </message>
    <message>
        <source>Net Abort</source>
        <translation>網路中斷</translation>
    </message>
    <message>
        <source>Storage Not Exist</source>
        <translation>儲存不存在</translation>
    </message>
    <message>
        <source>IP Conflict</source>
        <translation>IP衝突</translation>
    </message>
    <message>
        <source>Event Start</source>
        <translation>事件開始</translation>
    </message>
    <message>
        <source>Event Stop</source>
        <translation>事件結束</translation>
    </message>
    <message>
        <source>Event Latch</source>
        <translation>事件鎖存</translation>
    </message>
    <message>
        <source>NetCommon</source>
        <translation>網路通用</translation>
    </message>
    <message>
        <source>NetDNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <source>MotionDetect</source>
        <translation>移動偵測</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>錄影</translation>
    </message>
    <message>
        <source>GUI</source>
        <translation>介面</translation>
    </message>
    <message>
        <source>Play Back</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Video Widget</source>
        <translation>視訊控件</translation>
    </message>
    <message>
        <source>Video Color</source>
        <translation>視訊顏色</translation>
    </message>
    <message>
        <source>OSD Info</source>
        <translation>OSD資訊</translation>
    </message>
    <message>
        <source>NetDHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>區域</translation>
    </message>
    <message>
        <source>Alarm Out</source>
        <translation>警報輸出</translation>
    </message>
    <message>
        <source>EncodeStaticParam</source>
        <translation>編碼靜態參數</translation>
    </message>
    <message>
        <source>EncodeStaticParamV2</source>
        <translation>編碼靜態參數2</translation>
    </message>
    <message>
        <source>Encode</source>
        <translation>編碼</translation>
    </message>
    <message>
        <source>NetDDNS</source>
        <translation>DDNS</translation>
    </message>
    <message>
        <source>NetEmail</source>
        <translation>電子郵件</translation>
    </message>
    <message>
        <source>NetNTP</source>
        <translation>NTP</translation>
    </message>
    <message>
        <source>NetPPPoE</source>
        <translation>PPPoE</translation>
    </message>
    <message>
        <source>Wifi</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>Nat</source>
        <translation>NAT</translation>
    </message>
    <message>
        <source>RS485</source>
        <translation>RS485</translation>
    </message>
    <message>
        <source>Param</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>Clear Driver</source>
        <translation>清除硬碟</translation>
    </message>
    <message>
        <source>StorageNotExist</source>
        <translation>儲存不存在</translation>
    </message>
    <message>
        <source>NetIP Conflict</source>
        <translation>IP衝突</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>抓圖</translation>
    </message>
    <message>
        <source>RemoteDeviceV3</source>
        <translation>遠端設備</translation>
    </message>
    <message>
        <source>Analyze</source>
        <translation>智慧分析</translation>
    </message>
    <message>
        <source>Net3G</source>
        <translation>3G</translation>
    </message>
    <message>
        <source>AlarmServer</source>
        <translation>警報伺服器</translation>
    </message>
    <message>
        <source>DecodeParam</source>
        <translation>解碼參數</translation>
    </message>
    <message>
        <source>Correspondent</source>
        <translation>通訊對象</translation>
    </message>
    <message>
        <source>NetAlarm</source>
        <translation>網路警報</translation>
    </message>
    <message>
        <source>PTZAlarmProtocol</source>
        <translation>雲台警報協定</translation>
    </message>
    <message>
        <source>AccountManual</source>
        <translation>帳戶管理</translation>
    </message>
    <message>
        <source>ExUserMap</source>
        <translation>擴充使用者對應</translation>
    </message>
    <message>
        <source>Guide</source>
        <translation>精靈</translation>
    </message>
    <message>
        <source>TimeZone</source>
        <translation>時區</translation>
    </message>
    <message>
        <source>VideoOut</source>
        <translation>視訊輸出</translation>
    </message>
    <message>
        <source>CarPlate</source>
        <translation>車牌</translation>
    </message>
    <message>
        <source>ParameterEx</source>
        <translation>擴充參數</translation>
    </message>
    <message>
        <source>NetAbort</source>
        <translation>網路中斷</translation>
    </message>
    <message>
        <source>ParamEx</source>
        <translation>擴充參數</translation>
    </message>
    <message>
        <source>FtpAutoUpload</source>
        <translation>FTP自動上傳</translation>
    </message>
    <message>
        <source>TranCommData</source>
        <translation>透明串口</translation>
    </message>
    <message>
        <source>Check Time</source>
        <translation>校時</translation>
    </message>
    <message>
        <source>Server Error</source>
        <translation>伺服器錯誤</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>儲存配置</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
</context>
<context>
    <name>CLogInfoWidget</name>
    <message>
        <source>Client</source>
        <translation>用戶端</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>設備</translation>
    </message>
</context>
<context>
    <name>CLoginDlg</name>
    <message>
        <source>Account Type:</source>
        <translation>帳戶類型：</translation>
    </message>
    <message>
        <source>UserName:</source>
        <translation>使用者名稱：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密碼：</translation>
    </message>
    <message>
        <source>Remember Password</source>
        <translation>記住密碼</translation>
    </message>
    <message>
        <source>Don't have an account?</source>
        <translation>還沒有帳戶？</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>註冊</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>本機</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>雲端</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>平台</translation>
    </message>
    <message>
        <source>TOVE</source>
        <translation>TOVE 服務</translation>
    </message>
    <message>
        <source>Identification failed: user is empty!</source>
        <translation>身分驗證失敗：使用者名稱為空！</translation>
    </message>
</context>
<context>
    <name>CMainTabBar</name>
    <message>
        <source>Application of a new version is released, click to download</source>
        <translation>新版本已發佈，點擊下載</translation>
    </message>
    <message>
        <source>Change skin</source>
        <translation>更換外觀</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Drag Out of the window</source>
        <translation>拖出視窗</translation>
    </message>
    <message>
        <source>default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>midnight</source>
        <translation>午夜</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to restart this application immediately?</source>
        <translation>是否立即重新啟動本程式？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>CPtzCtrlPanel</name>
    <message>
        <source>ZoomAdd</source>
        <translation>變倍放大</translation>
    </message>
    <message>
        <source>ZoomReduce</source>
        <translation>變倍縮小</translation>
    </message>
    <message>
        <source>IrisReduce</source>
        <translation>光圈減小</translation>
    </message>
    <message>
        <source>IrisAdd</source>
        <translation>光圈增大</translation>
    </message>
    <message>
        <source>FocusReduce</source>
        <translation>聚焦減</translation>
    </message>
    <message>
        <source>FocusAdd</source>
        <translation>聚焦加</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>變倍</translation>
    </message>
    <message>
        <source>Iris</source>
        <translation>光圈</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>聚焦</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>雲台</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步長</translation>
    </message>
</context>
<context>
    <name>CRecordSettings</name>
    <message>
        <source>Storage Setting</source>
        <translation>存儲設定</translation>
    </message>
    <message>
        <source>Disk Reserve Space:</source>
        <translation>磁碟預留空間:</translation>
    </message>
    <message>
        <source>File Packet Time:</source>
        <translation>檔案打包時間:</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止錄影</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>覆蓋</translation>
    </message>
    <message>
        <source>When the storage space is full</source>
        <translation>儲存空間滿時</translation>
    </message>
    <message>
        <source>Record Setting</source>
        <translation>錄影設定</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Enable Record</source>
        <translation>啟用錄影</translation>
    </message>
    <message>
        <source>Time Span:</source>
        <translation>時間段:</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>Restore Default</source>
        <translation>恢復預設</translation>
    </message>
    <message>
        <source>%1-%2(MB)</source>
        <translation>%1-%2(MB)</translation>
    </message>
    <message>
        <source>%1-%2(%3)</source>
        <translation>%1-%2(%3)</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Success!</source>
        <translation>成功!</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>the start time is larger than the end time,please select the right time!</source>
        <translation>開始時間大於結束時間，請選擇正確的時間！</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to delete the record plan?</source>
        <translation>是否刪除錄影計劃？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>CSystemConfigWidget</name>
    <message>
        <source>Basic Config</source>
        <translation>基本配置</translation>
    </message>
</context>
<context>
    <name>CSysBaseConfig</name>
    <message>
        <source>30days</source>
        <translation>30天</translation>
    </message>
    <message>
        <source>60days</source>
        <translation>60天</translation>
    </message>
    <message>
        <source>90days</source>
        <translation>90天</translation>
    </message>
    <message>
        <source>Log Saved Time</source>
        <translation>日誌保存時間</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Picture Path</source>
        <translation>圖片路徑</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>瀏覽</translation>
    </message>
    <message>
        <source>Download Path</source>
        <translation>下載路徑</translation>
    </message>
    <message>
        <source>Remember login password</source>
        <translation>記住登入密碼</translation>
    </message>
    <message>
        <source>Auto login</source>
        <translation>自動登入</translation>
    </message>
    <message>
        <source>Auto start application</source>
        <translation>自動啟動程式</translation>
    </message>
    <message>
        <source>Auto Switching between Sub Stream and Main Stream</source>
        <translation>主碼流與輔碼流自動切換</translation>
    </message>
    <message>
        <source>Resume the last preview status</source>
        <translation>恢復上次預覽狀態</translation>
    </message>
    <message>
        <source>Show Start Up Wizard</source>
        <translation>顯示啟動精靈</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>SimpChinese</source>
        <translation>簡體中文</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>俄語</translation>
    </message>
    <message>
        <source>TradChinese</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>開啟目錄</translation>
    </message>
    <message>
        <source>Download path is too long, please reset the download path</source>
        <translation>下載路徑過長，請重新設定下載路徑</translation>
    </message>
    <message>
        <source>Some settings could not be saved!</source>
        <translation>部分設定儲存失敗!</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to restart this application immediately?</source>
        <translation>是否立即重新啟動本程式?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Success!</source>
        <translation>成功!</translation>
    </message>
</context>
<context>
    <name>CSqlLogManager</name>
    <message>
        <source>Cannot open database</source>
        <translation>無法開啟資料庫</translation>
    </message>
    <message>
        <source>Unable to establish a database connection.
This example needs SQLite support. Please read the Qt SQL driver documentation for information how to build it.

Click Cancel to exit.</source>
        <translation>無法建立資料庫連線。
此範例需要 SQLite 支援。有關如何建置，請閱讀 Qt SQL 驅動程式文件。

按一下「取消」結束。</translation>
    </message>
</context>
<context>
    <name>CModelManager</name>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Default Group</source>
        <translation>預設分組</translation>
    </message>
    <message>
        <source>RQ</source>
        <translation>RQ</translation>
    </message>
    <message>
        <source>Onvif</source>
        <translation>Onvif</translation>
    </message>
    <message>
        <source>DH</source>
        <translation>DH</translation>
    </message>
    <message>
        <source>JC</source>
        <translation>JC</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Cloud ID</source>
        <translation>雲ID</translation>
    </message>
    <message>
        <source>IP/Port</source>
        <translation>IP/埠</translation>
    </message>
    <message>
        <source>Vendor</source>
        <translation>廠商</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>分組</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>Not Connnected</source>
        <translation>未連線</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已連線</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Processing Status</source>
        <translation>處理狀態</translation>
    </message>
    <message>
        <source>Alarm Type</source>
        <translation>警報類型</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>設備</translation>
    </message>
    <message>
        <source>Video Loss</source>
        <translation>視訊遺失</translation>
    </message>
    <message>
        <source>Exteranl</source>
        <translation>外部警報</translation>
    </message>
    <message>
        <source>Motion Detect</source>
        <translation>移動偵測</translation>
    </message>
    <message>
        <source>VideoAnalyse</source>
        <translation>視訊分析</translation>
    </message>
    <message>
        <source>Video Blind</source>
        <translation>視訊遮擋</translation>
    </message>
    <message>
        <source>Disk  Full</source>
        <translation>磁碟已滿</translation>
    </message>
    <message>
        <source>Disk Error</source>
        <translation>磁碟錯誤</translation>
    </message>
    <message>
        <source>Happen </source>
        <translation>發生</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Happen</source>
        <translation>發生</translation>
    </message>
    <message>
        <source>Unprocess</source>
        <translation>未處理</translation>
    </message>
    <message>
        <source>Processed</source>
        <translation>已處理</translation>
    </message>
</context>
<context>
    <name>CULPMainWidget</name>
    <message>
        <source>Home</source>
        <translation>首頁</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>監看</translation>
    </message>
    <message>
        <source>Device Manager</source>
        <translation>裝置管理</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Record Settings</source>
        <translation>錄影設定</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日誌</translation>
    </message>
    <message>
        <source>Alarm Info</source>
        <translation>警報資訊</translation>
    </message>
    <message>
        <source>Device Config</source>
        <translation>裝置設定</translation>
    </message>
    <message>
        <source>Alarm Config</source>
        <translation>警報設定</translation>
    </message>
    <message>
        <source>Tour Config</source>
        <translation>輪巡設定</translation>
    </message>
    <message>
        <source>User Manager</source>
        <translation>使用者管理</translation>
    </message>
    <message>
        <source>System Config</source>
        <translation>系統設定</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>電子地圖</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>備份</translation>
    </message>
    <message>
        <source>No Power!</source>
        <translation>沒有權限！</translation>
    </message>
    <message>
        <source>This function is not available in this version.</source>
        <translation>此版本不提供該功能。</translation>
    </message>
</context>
<context>
    <name>CVideoWidget</name>
    <message>
        <source>Digital Zoom</source>
        <translation>電子放大</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音訊</translation>
    </message>
</context>
<context>
    <name>CDeviceTree</name>
    <message>
        <source>Remove</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>OpenAll By Main Stream</source>
        <translation>全部以主串流開啟</translation>
    </message>
    <message>
        <source>OpenAll By Sub Stream</source>
        <translation>全部以子串流開啟</translation>
    </message>
    <message>
        <source>CloseAll Channels</source>
        <translation>關閉全部通道</translation>
    </message>
    <message>
        <source>Main Stream</source>
        <translation>主串流</translation>
    </message>
    <message>
        <source>Extra Stream</source>
        <translation>輔串流</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Reboot Device</source>
        <translation>重新啟動裝置</translation>
    </message>
    <message>
        <source>Sync The System Time</source>
        <translation>同步系統時間</translation>
    </message>
    <message>
        <source>Talk</source>
        <translation>對講</translation>
    </message>
    <message>
        <source>No Power!</source>
        <translation>沒有權限！</translation>
    </message>
</context>
<context>
    <name>CDeviceTreeWidget</name>
    <message>
        <source>Remove</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>裝置</translation>
    </message>
    <message>
        <source>View</source>
        <translation>檢視</translation>
    </message>
    <message>
        <source>Select Some Channels Please!</source>
        <translation>請選擇通道！</translation>
    </message>
</context>
<context>
    <name>CWaitingWidget</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>秒</translation>
    </message>
</context>
<context>
    <name>CWizardDlg</name>
    <message>
        <source>Please wait for the program to automatically add nearby devices</source>
        <translation>請稍候，程式正在自動新增附近的裝置</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>精靈</translation>
    </message>
    <message>
        <source>Select a way to add some devices.</source>
        <translation>請選擇新增裝置的方式。</translation>
    </message>
    <message>
        <source>Add devices automatically</source>
        <translation>自動新增裝置</translation>
    </message>
    <message>
        <source>Add devices manually</source>
        <translation>手動新增裝置</translation>
    </message>
    <message>
        <source>Do not show next time</source>
        <translation>下次不再顯示</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>This operation may modify the device's IP address,whether to continue?</source>
        <translation>此操作可能會修改裝置的IP位址，是否繼續？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>CMonitorWidget</name>
    <message>
        <source>Video Proportion</source>
        <translation>視訊比例</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原始比例</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>錄影</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>抓圖</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音訊</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>雲台</translation>
    </message>
    <message>
        <source>Video Color</source>
        <translation>視訊色彩</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>CTourViewWidget</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>PTZ</source>
        <translation>雲台</translation>
    </message>
    <message>
        <source>VideoColor</source>
        <translation>視訊色彩</translation>
    </message>
    <message>
        <source>No Power!</source>
        <translation>沒有權限！</translation>
    </message>
</context>
<context>
    <name>CAddViewProjectDlg</name>
    <message>
        <source>Add View</source>
        <translation>新增檢視</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名稱：</translation>
    </message>
    <message>
        <source>Input view name please</source>
        <translation>請輸入檢視名稱</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Input view name!</source>
        <translation>請輸入檢視名稱！</translation>
    </message>
</context>
<context>
    <name>CCaptureDialog</name>
    <message>
        <source>Capture Infomation</source>
        <translation>擷取畫面資訊</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>裝置：</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>通道：</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>時間：</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>尺寸：</translation>
    </message>
    <message>
        <source>Reason:</source>
        <translation>原因：</translation>
    </message>
    <message>
        <source>Save Path:</source>
        <translation>儲存路徑：</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Daily maintenance</source>
        <translation>日常維護</translation>
    </message>
</context>
<context>
    <name>CAddGroupDlg</name>
    <message>
        <source>Add Group</source>
        <translation>添加分組</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名稱:</translation>
    </message>
    <message>
        <source>Input group name please</source>
        <translation>請輸入分組名稱</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save and Continue</source>
        <translation>保存並繼續</translation>
    </message>
    <message>
        <source>Input group name!</source>
        <translation>請輸入分組名稱!</translation>
    </message>
    <message>
        <source>Added Success!</source>
        <translation>添加成功!</translation>
    </message>
</context>
<context>
    <name>CModifyIPWidget</name>
    <message>
        <source>IP</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Submask</source>
        <translation>子網掩碼</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>網關</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>用戶名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Success!</source>
        <translation>成功!</translation>
    </message>
</context>
<context>
    <name>CEditDeviceDlg</name>
    <message>
        <source>Device Name:</source>
        <translation>設備名稱:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>分組:</translation>
    </message>
    <message>
        <source>Login Type:</source>
        <translation>登錄方式:</translation>
    </message>
    <message>
        <source>IP/Domain:</source>
        <translation>IP/域名:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口:</translation>
    </message>
    <message>
        <source>Cloud ID(Serial NO):</source>
        <translation>雲ID(序列號):</translation>
    </message>
    <message>
        <source>UserName:</source>
        <translation>用戶名:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密碼:</translation>
    </message>
    <message>
        <source>Vendor:</source>
        <translation>廠商:</translation>
    </message>
    <message>
        <source>Save And Continue</source>
        <translation>保存並繼續</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CDeviceEditDlg</name>
    <message>
        <source>IP/Domain</source>
        <translation>IP/域名</translation>
    </message>
    <message>
        <source>CloudID</source>
        <translation>雲ID</translation>
    </message>
    <message>
        <source>HK</source>
        <translation>HK</translation>
    </message>
    <message>
        <source>DH</source>
        <translation>DH</translation>
    </message>
    <message>
        <source>Onvif</source>
        <translation>Onvif</translation>
    </message>
    <message>
        <source>JC</source>
        <translation>JC</translation>
    </message>
    <message>
        <source>iCatch</source>
        <translation>iCatch</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>添加設備</translation>
    </message>
    <message>
        <source>Edit Device</source>
        <translation>編輯設備</translation>
    </message>
    <message>
        <source>Read Device Info Error!</source>
        <translation>讀取設備信息錯誤!</translation>
    </message>
    <message>
        <source>Wrong serial format!</source>
        <translation>序列號格式錯誤!</translation>
    </message>
    <message>
        <source>Input IP or Domain!</source>
        <translation>請輸入IP或域名!</translation>
    </message>
    <message>
        <source>User name is Empty!</source>
        <translation>用戶名為空!</translation>
    </message>
    <message>
        <source>Device is exist!</source>
        <translation>設備已存在!</translation>
    </message>
</context>
<context>
    <name>CDeviceRecords</name>
    <message>
        <source>Default Group</source>
        <translation>默認分組</translation>
    </message>
</context>
<context>
    <name>CBackupWidget</name>
    <message>
        <source>Browse</source>
        <translation>瀏覽</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>導出</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>導入</translation>
    </message>
    <message>
        <source>Devices database export path:</source>
        <translation>設備數據庫導出路徑:</translation>
    </message>
    <message>
        <source>Devices database import path:</source>
        <translation>設備數據庫導入路徑:</translation>
    </message>
    <message>
        <source>browse folder</source>
        <translation>瀏覽文件夾</translation>
    </message>
    <message>
        <source>Export devices database failed</source>
        <translation>導出設備數據庫失敗</translation>
    </message>
    <message>
        <source>Export devices database succeed</source>
        <translation>導出設備數據庫成功</translation>
    </message>
    <message>
        <source>Import devices database failed</source>
        <translation>導入設備數據庫失敗</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Import devices list succeed, do you want to restart this application immediately?</source>
        <translation>導入設備列表成功,是否立即重啟本程序?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>DeviceManagerWidget</name>
    <message>
        <source>Device Manage</source>
        <translation>設備管理</translation>
    </message>
    <message>
        <source>The following devices have been found:</source>
        <translation>已搜索到以下設備:</translation>
    </message>
    <message>
        <source>Show the devices had been added</source>
        <translation>顯示已添加的設備</translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation>重新搜索</translation>
    </message>
    <message>
        <source>Refresh Signal</source>
        <translation>刷新信號</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>The following devices have been added:</source>
        <translation>已添加以下設備:</translation>
    </message>
    <message>
        <source>In order to login device,modify ip automatically</source>
        <translation>為登錄設備,自動修改IP</translation>
    </message>
    <message>
        <source>Manual Add</source>
        <translation>手動添加</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>添加分組</translation>
    </message>
</context>
<context>
    <name>CDeviceManagerWidget</name>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Device Has been Added to My Cloud</source>
        <translation>設備已添加到我的雲</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Please select one item in the left!</source>
        <translation>請在左側選擇一項!</translation>
    </message>
    <message>
        <source>Please select one item in the right!</source>
        <translation>請在右側選擇一項!</translation>
    </message>
</context>
<context>
    <name>CPlaybackRecordList</name>
    <message>
        <source>Device Name</source>
        <translation>設備名稱</translation>
    </message>
    <message>
        <source>Channel Name</source>
        <translation>通道名稱</translation>
    </message>
    <message>
        <source>Record Type</source>
        <translation>錄影類型</translation>
    </message>
    <message>
        <source>Begin Time</source>
        <translation>開始時間</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>結束時間</translation>
    </message>
    <message>
        <source>Record Length</source>
        <translation>錄影長度</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>小時</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>IOAlarm</source>
        <translation>IO警報</translation>
    </message>
    <message>
        <source>MotionAlarm</source>
        <translation>移動偵測警報</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>常規</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手動</translation>
    </message>
    <message>
        <source>Function does not support</source>
        <translation>不支援該功能</translation>
    </message>
    <message>
        <source>channel:</source>
        <translation>通道：</translation>
    </message>
    <message>
        <source>no record file</source>
        <translation>無錄影檔案</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Open file failed, the record file path was too long</source>
        <translation>開啟檔案失敗，錄影檔案路徑過長</translation>
    </message>
    <message>
        <source>Please select a record file!</source>
        <translation>請選擇錄影檔案！</translation>
    </message>
    <message>
        <source>The current channel is being downloaded, please waiting!</source>
        <translation>當前通道正在下載，請稍候！</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Cancel Download</source>
        <translation>取消下載</translation>
    </message>
    <message>
        <source>Go to File</source>
        <translation>前往檔案</translation>
    </message>
</context>
<context>
    <name>CPlaybackSearchDevice</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>IOAlarm</source>
        <translation>IO警報</translation>
    </message>
    <message>
        <source>MotionAlarm</source>
        <translation>移動偵測警報</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>常規</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手動</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>End</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>The begin time should be earlier than the end time!</source>
        <translation>開始時間應早於結束時間！</translation>
    </message>
    <message>
        <source>Time mode can only search a day of record!</source>
        <translation>時間模式只能搜尋一天的錄影！</translation>
    </message>
</context>
<context>
    <name>CPlaybackSearchLocal</name>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>End</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>The begin time should be earlier than the end time!</source>
        <translation>開始時間應早於結束時間！</translation>
    </message>
    <message>
        <source>Time mode can only search a day of record!</source>
        <translation>時間模式只能搜尋一天的錄影！</translation>
    </message>
</context>
<context>
    <name>CPlaybackToolBtnPanel</name>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Sync Play</source>
        <translation>同步回放</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>開啟檔案</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>慢放</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>快放</translation>
    </message>
    <message>
        <source>Split 1</source>
        <translation>1分屏</translation>
    </message>
    <message>
        <source>Split 4</source>
        <translation>4分屏</translation>
    </message>
    <message>
        <source>Split 9</source>
        <translation>9分屏</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>H264 Record File</source>
        <translation>H264錄影檔案</translation>
    </message>
    <message>
        <source>Open file failed, the record file path was too long</source>
        <translation>開啟檔案失敗，錄影檔案路徑過長</translation>
    </message>
</context>
<context>
    <name>CTimePanel</name>
    <message>
        <source>(%1)</source>
        <translation>（%1）</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>CPlaybackRecordTime</name>
    <message>
        <source>This channel has not record!</source>
        <translation>該通道沒有錄影！</translation>
    </message>
</context>
<context>
    <name>CPlaybackWidget</name>
    <message>
        <source>Local</source>
        <translation>本機</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>設備</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>展開/收合</translation>
    </message>
</context>
<context>
    <name>CConfigPageBase</name>
    <message>
        <source>TCP/IP</source>
        <translation>TCP/IP</translation>
    </message>
    <message>
        <source>DAS</source>
        <translation>主動註冊</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>雲服務</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>郵件</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>DDNS</source>
        <translation>DDNS</translation>
    </message>
    <message>
        <source>PPOE</source>
        <translation>PPPoE</translation>
    </message>
    <message>
        <source>RTSP</source>
        <translation>RTSP</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系統</translation>
    </message>
    <message>
        <source>Encode</source>
        <translation>編碼</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>雲台</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>攝影機</translation>
    </message>
    <message>
        <source>Exception</source>
        <translation>異常</translation>
    </message>
    <message>
        <source>Motion Detect</source>
        <translation>移動偵測</translation>
    </message>
    <message>
        <source>Camera Masking</source>
        <translation>視訊遮擋</translation>
    </message>
    <message>
        <source>Video Loss Detect</source>
        <translation>視訊遺失</translation>
    </message>
    <message>
        <source>Get Config</source>
        <translation>取得設定</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>儲存設定</translation>
    </message>
</context>
<context>
    <name>CDeviceConfigPanel</name>
    <message>
        <source>General Config</source>
        <translation>一般設定</translation>
    </message>
    <message>
        <source>Alarm Config</source>
        <translation>警報設定</translation>
    </message>
    <message>
        <source>Srorage Config</source>
        <translation>儲存裝置設定</translation>
    </message>
</context>
<context>
    <name>CDeviceConfigWidget</name>
    <message>
        <source>Network</source>
        <translation>網路</translation>
    </message>
    <message>
        <source>Encode Config</source>
        <translation>編碼設定</translation>
    </message>
    <message>
        <source>Camera Param</source>
        <translation>攝影機參數</translation>
    </message>
    <message>
        <source>PTZ Config</source>
        <translation>雲台設定</translation>
    </message>
    <message>
        <source>System Config</source>
        <translation>系統設定</translation>
    </message>
    <message>
        <source>Version Info</source>
        <translation>版本資訊</translation>
    </message>
    <message>
        <source>Tool Manager</source>
        <translation>工具管理</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>疊加</translation>
    </message>
    <message>
        <source>Abnormality</source>
        <translation>異常</translation>
    </message>
    <message>
        <source>Exception Handling</source>
        <translation>異常處理</translation>
    </message>
    <message>
        <source>Video Detect</source>
        <translation>視訊偵測</translation>
    </message>
    <message>
        <source>Alarm Input</source>
        <translation>警報輸入</translation>
    </message>
    <message>
        <source>Alarm Output</source>
        <translation>警報輸出</translation>
    </message>
    <message>
        <source>Disk Manager</source>
        <translation>磁碟管理</translation>
    </message>
    <message>
        <source>Record Config</source>
        <translation>錄影設定</translation>
    </message>
    <message>
        <source>Snap Config</source>
        <translation>擷取設定</translation>
    </message>
    <message>
        <source>channel name is too long</source>
        <translation>通道名稱太長</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>儲存設定</translation>
    </message>
    <message>
        <source>Whether to restart immediately?</source>
        <translation>是否立即重新啟動?</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>CConfigTabContainer</name>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CEncodeConfig</name>
    <message>
        <source>Media</source>
        <translation>媒體</translation>
    </message>
</context>
<context>
    <name>CToolManagerConfig</name>
    <message>
        <source>Resume Default</source>
        <translation>恢復預設</translation>
    </message>
</context>
<context>
    <name>CDiskConfig</name>
    <message>
        <source>No.</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>狀態</translation>
    </message>
    <message>
        <source>Total Size</source>
        <translation>總容量</translation>
    </message>
    <message>
        <source>Free Size</source>
        <translation>剩餘容量</translation>
    </message>
    <message>
        <source>Record StartTime</source>
        <translation>錄影開始時間</translation>
    </message>
    <message>
        <source>Record EndTime</source>
        <translation>錄影結束時間</translation>
    </message>
    <message>
        <source>R/W Disk</source>
        <translation>讀寫碟</translation>
    </message>
    <message>
        <source>Snapshot Disk</source>
        <translation>快照碟</translation>
    </message>
    <message>
        <source>Read Only Disk</source>
        <translation>唯讀碟</translation>
    </message>
    <message>
        <source>Redundant Disk</source>
        <translation>備援碟</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式化</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>恢復</translation>
    </message>
    <message>
        <source>Partition</source>
        <translation>分割區</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>Read/Wirte</source>
        <translation>讀寫</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>唯讀</translation>
    </message>
    <message>
        <source>Redundant</source>
        <translation>備援</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>快照</translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
</context>
<context>
    <name>CRecordConfig</name>
    <message>
        <source>Redundancy</source>
        <translation>備援</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>SD</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>RecordLen</source>
        <translation>錄影長度</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>分鐘</translation>
    </message>
    <message>
        <source>PreRecord</source>
        <translation>預錄</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>record length can't empty</source>
        <translation>錄影長度不能為空</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>星期</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>星期日</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>星期一</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>星期二</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>星期三</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>星期四</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>星期五</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>星期六</translation>
    </message>
    <message>
        <source>All days</source>
        <translation>每天</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>移動偵測</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>警報</translation>
    </message>
    <message>
        <source>TimeSection1</source>
        <translation>時間段1</translation>
    </message>
    <message>
        <source>TimeSection2</source>
        <translation>時間段2</translation>
    </message>
    <message>
        <source>TimeSection3</source>
        <translation>時間段3</translation>
    </message>
    <message>
        <source>TimeSection4</source>
        <translation>時間段4</translation>
    </message>
    <message>
        <source>TimeSection5</source>
        <translation>時間段5</translation>
    </message>
    <message>
        <source>TimeSection6</source>
        <translation>時間段6</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手動</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CSnapConfig</name>
    <message>
        <source>Pre Snap</source>
        <translation>預拍</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>張</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>星期</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>星期日</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>星期一</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>星期二</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>星期三</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>星期四</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>星期五</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>星期六</translation>
    </message>
    <message>
        <source>All days</source>
        <translation>每天</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>移動偵測</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>警報</translation>
    </message>
    <message>
        <source>TimeSection1</source>
        <translation>時間段1</translation>
    </message>
    <message>
        <source>TimeSection2</source>
        <translation>時間段2</translation>
    </message>
    <message>
        <source>TimeSection3</source>
        <translation>時間段3</translation>
    </message>
    <message>
        <source>TimeSection4</source>
        <translation>時間段4</translation>
    </message>
    <message>
        <source>TimeSection5</source>
        <translation>時間段5</translation>
    </message>
    <message>
        <source>TimeSection6</source>
        <translation>時間段6</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手動</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CResumeDefaultConfig</name>
    <message>
        <source>Please select the items you want to restore default!</source>
        <translation>請選擇要恢復預設的項目!</translation>
    </message>
    <message>
        <source>All Default</source>
        <translation>全部預設</translation>
    </message>
    <message>
        <source>General Config</source>
        <translation>一般設定</translation>
    </message>
    <message>
        <source>Encode Config</source>
        <translation>編碼設定</translation>
    </message>
    <message>
        <source>Record Config</source>
        <translation>錄影設定</translation>
    </message>
    <message>
        <source>Alarm Config</source>
        <translation>警報設定</translation>
    </message>
    <message>
        <source>Network Config</source>
        <translation>網路設定</translation>
    </message>
    <message>
        <source>Network Service</source>
        <translation>網路服務</translation>
    </message>
    <message>
        <source>Display Config</source>
        <translation>顯示設定</translation>
    </message>
    <message>
        <source>User Manager</source>
        <translation>使用者管理</translation>
    </message>
    <message>
        <source>Common Config</source>
        <translation>普通設定</translation>
    </message>
    <message>
        <source>Camera Parameter</source>
        <translation>攝影機參數</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CVToolBtnPanel</name>
    <message>
        <source>Split</source>
        <translation>分屏</translation>
    </message>
    <message>
        <source>Maximize Window</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>Save View</source>
        <translation>儲存視圖</translation>
    </message>
    <message>
        <source>Tour</source>
        <translation>輪巡</translation>
    </message>
</context>
<context>
    <name>CLoginPrompt</name>
    <message>
        <source>Login</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
</context>
<context>
    <name>CRealPlayWidget</name>
    <message>
        <source>Toggle</source>
        <translation>顯示/隱藏</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Are you sure to restart device:</source>
        <translation>確定要重新啟動設備:</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>View is added success</source>
        <translation>視圖新增成功</translation>
    </message>
    <message>
        <source>Edd view error,no video</source>
        <translation>新增視圖失敗,沒有視訊</translation>
    </message>
    <message>
        <source>Edd view error,name is exist</source>
        <translation>新增視圖失敗,名稱已存在</translation>
    </message>
    <message>
        <source>Read view info error</source>
        <translation>讀取視圖資訊失敗</translation>
    </message>
</context>
<context>
    <name>CUserAuthorityWidget</name>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>User Rights</source>
        <translation>使用者權限</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Authority</source>
        <translation>權限</translation>
    </message>
    <message>
        <source>MonitorProj</source>
        <translation>監控方案</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>雲台</translation>
    </message>
    <message>
        <source>DeviceConfig</source>
        <translation>設備配置</translation>
    </message>
    <message>
        <source>DeviceManger</source>
        <translation>設備管理</translation>
    </message>
    <message>
        <source>ClientLog</source>
        <translation>用戶端日誌</translation>
    </message>
    <message>
        <source>AlarmConfig</source>
        <translation>報警配置</translation>
    </message>
    <message>
        <source>Emap</source>
        <translation>電子地圖</translation>
    </message>
    <message>
        <source>ClientConfig</source>
        <translation>用戶端配置</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>錄影</translation>
    </message>
</context>
<context>
    <name>CUserInfoWidget</name>
    <message>
        <source>Confirm:</source>
        <translation>確認:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>用戶名:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密碼:</translation>
    </message>
    <message>
        <source>the user was exist</source>
        <translation>用戶已存在</translation>
    </message>
    <message>
        <source>User edit error!</source>
        <translation>用戶編輯錯誤!</translation>
    </message>
    <message>
        <source>Input username please!</source>
        <translation>請輸入用戶名!</translation>
    </message>
    <message>
        <source>Two input password inconsistency!</source>
        <translation>兩次輸入的密碼不一致!</translation>
    </message>
</context>
<context>
    <name>CUserListWidget</name>
    <message>
        <source>User List</source>
        <translation>用戶列表</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
</context>
<context>
    <name>CTourConfigWidget</name>
    <message>
        <source>Config Tour List</source>
        <translation>輪巡方案列表</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
</context>
<context>
    <name>CTourNodeWidget</name>
    <message>
        <source>Stay</source>
        <translation>停留</translation>
    </message>
    <message>
        <source>S</source>
        <translation>秒</translation>
    </message>
</context>
<context>
    <name>CTourProjectConfig</name>
    <message>
        <source>Save And Continue</source>
        <translation>保存並繼續</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名稱：</translation>
    </message>
    <message>
        <source>StayTime:</source>
        <translation>停留時間：</translation>
    </message>
    <message>
        <source>(Seconds)</source>
        <translation>（秒）</translation>
    </message>
    <message>
        <source>Main Stream</source>
        <translation>主串流</translation>
    </message>
    <message>
        <source>Sub Stream</source>
        <translation>子串流</translation>
    </message>
    <message>
        <source>Unbinding Channel</source>
        <translation>未綁定通道</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>方案</translation>
    </message>
    <message>
        <source>Channel has been binded!</source>
        <translation>該通道已綁定！</translation>
    </message>
    <message>
        <source>The stay time must be 5 to 120 seconds!</source>
        <translation>停留時間必須為5到120秒！</translation>
    </message>
    <message>
        <source>Save Failed!</source>
        <translation>保存失敗！</translation>
    </message>
</context>
<context>
    <name>CNetworkConfig</name>
    <message>
        <source>TCP/IP</source>
        <translation>TCP/IP</translation>
    </message>
    <message>
        <source>DAS</source>
        <translation>DAS</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>雲服務</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>郵件</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>DDNS</source>
        <translation>DDNS</translation>
    </message>
    <message>
        <source>PPPOE</source>
        <translation>PPPoE</translation>
    </message>
    <message>
        <source>RTSP</source>
        <translation>RTSP</translation>
    </message>
</context>
<context>
    <name>CNetTCPIPConfig</name>
    <message>
        <source>Enable DHCP</source>
        <translation>啟用DHCP</translation>
    </message>
    <message>
        <source>Enable High Speed Download</source>
        <translation>啟用高速下載</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>介面</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP位址</translation>
    </message>
    <message>
        <source>Submask</source>
        <translation>子網路遮罩</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>閘道</translation>
    </message>
    <message>
        <source>Primary DNS</source>
        <translation>慣用DNS</translation>
    </message>
    <message>
        <source>Secondary DNS</source>
        <translation>其他DNS</translation>
    </message>
    <message>
        <source>TCP Port</source>
        <translation>TCP連接埠</translation>
    </message>
    <message>
        <source>Http Port</source>
        <translation>HTTP連接埠</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC位址</translation>
    </message>
    <message>
        <source>Network Transmission Policy</source>
        <translation>網路傳輸策略</translation>
    </message>
    <message>
        <source>Wired Interface</source>
        <translation>有線介面</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>自適應</translation>
    </message>
    <message>
        <source>QualityPre</source>
        <translation>畫質優先</translation>
    </message>
    <message>
        <source>FluencyPre</source>
        <translation>流暢優先</translation>
    </message>
    <message>
        <source>TransMission</source>
        <translation>傳輸優先</translation>
    </message>
</context>
<context>
    <name>CNetDASConfig</name>
    <message>
        <source>Enable</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>SerialNO</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Server Address</source>
        <translation>伺服器位址</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>伺服器連接埠</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
</context>
<context>
    <name>CNetRQCloudConfig</name>
    <message>
        <source>Enable</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>MTU</source>
        <translation>MTU</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>位元組</translation>
    </message>
</context>
<context>
    <name>CNetEmailConfig</name>
    <message>
        <source>Enable</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>測試</translation>
    </message>
    <message>
        <source>This Server Need Safe Connection</source>
        <translation>此伺服器需要安全連線</translation>
    </message>
    <message>
        <source>SMTP Server</source>
        <translation>SMTP伺服器</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>連接埠</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Sendor</source>
        <translation>寄件者</translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation>收件者</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>主旨</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>正在檢測...</translation>
    </message>
    <message>
        <source>Checking Failed!</source>
        <translation>檢測失敗!</translation>
    </message>
    <message>
        <source>Test Success!</source>
        <translation>測試成功!</translation>
    </message>
    <message>
        <source>Connect Server Failed!</source>
        <translation>連線伺服器失敗!</translation>
    </message>
</context>
<context>
    <name>CNetFTPConfig</name>
    <message>
        <source>Enable</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>匿名</translation>
    </message>
    <message>
        <source>Server Address</source>
        <translation>伺服器位址</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>伺服器連接埠</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>Max File Len</source>
        <translation>最大檔案長度</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Remote Path</source>
        <translation>遠端路徑</translation>
    </message>
</context>
<context>
    <name>CNETDDNSConfig</name>
    <message>
        <source>Enable</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>DDNS Type</source>
        <translation>DDNS類型</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>網域</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
</context>
<context>
    <name>CNetPPOEConfig</name>
    <message>
        <source>Enable</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>使用者名稱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密碼</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP位址</translation>
    </message>
</context>
<context>
    <name>CNetRTSPConfig</name>
    <message>
        <source>Enable</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>連接埠</translation>
    </message>
</context>
</TS>
