<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>CAboutDialog</name>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Версия:</translation>
    </message>
    <message>
        <source>Release Date:</source>
        <translation>Дата выпуска:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>Эл. почта:</translation>
    </message>
    <message>
        <source>HomePage:</source>
        <translation>Сайт:</translation>
    </message>
</context>
<context>
    <name>CAlarmConfigWidget</name>
    <message>
        <source>Global Config</source>
        <translation>Общие настройки</translation>
    </message>
</context>
<context>
    <name>CAlarmGlobalConfigWidget</name>
    <message>
        <source>Monitor Detect</source>
        <translation>Детектор движения</translation>
    </message>
    <message>
        <source>Camera Masking</source>
        <translation>Закрытие камеры</translation>
    </message>
    <message>
        <source>Video Loss</source>
        <translation>Потеря видео</translation>
    </message>
    <message>
        <source>IO Alarm</source>
        <translation>Внешняя тревога</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Success!</source>
        <translation>Успешно!</translation>
    </message>
    <message>
        <source>Select Sound File</source>
        <translation>Выбор звукового файла</translation>
    </message>
    <message>
        <source>Sound File</source>
        <translation>Звуковой файл</translation>
    </message>
</context>
<context>
    <name>CAlarmInfoWidget</name>
    <message>
        <source>Untreated</source>
        <translation>Необработанные</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Очистить список</translation>
    </message>
</context>
<context>
    <name>CAppLifecycle</name>
    <message>
        <source>is runnig</source>
        <translation>уже запущен</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>The program&apos;s files %1 are missing from %2: pictures, sounds or translations will be missing.</source>
        <translation>Файлы программы %1 отсутствуют в %2: изображения, звуки или переводы будут недоступны.</translation>
    </message>
</context>
<context>
    <name>CBottomWidget</name>
    <message>
        <source>User:</source>
        <translation>Пользователь:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Время:</translation>
    </message>
</context>
<context>
    <name>CColorControl</name>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Оттенок</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Контраст</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Насыщ.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
</context>
<context>
    <name>CColorControlWidget</name>
    <message>
        <source>VideoColor</source>
        <translation>Цвет видео</translation>
    </message>
</context>
<context>
    <name>CDesktopInfoTipWidget</name>
    <message>
        <source>Double click to see the messages</source>
        <translation>Дважды щёлкните, чтобы увидеть сообщения</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
</context>
<context>
    <name>CDisplayWidget</name>
    <message>
        <source>Device No Longer Listed</source>
        <translation>Устройства больше нет в списке</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>No disk has been set yet, go to set?</source>
        <translation>Диск для записи ещё не задан. Перейти к настройке?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Press the key 'ESC' to exit the full screen</source>
        <translation>Нажмите клавишу «ESC», чтобы выйти из полноэкранного режима</translation>
    </message>
</context>
<context>
    <name>CEncodeOverlayConfig</name>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Channel Name</source>
        <translation>Имя канала</translation>
    </message>
    <message>
        <source>Channel Display</source>
        <translation>Показ названия</translation>
    </message>
    <message>
        <source>Time Display</source>
        <translation>Показ времени</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>Record Status</source>
        <translation>Состояние записи</translation>
    </message>
    <message>
        <source>Alarm Status</source>
        <translation>Состояние тревоги</translation>
    </message>
    <message>
        <source>Anti Shake</source>
        <translation>Стабилизация</translation>
    </message>
    <message>
        <source>Region Mask Overlay</source>
        <translation>Маски областей</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CFramelessWidget</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>CGlobalLogic</name>
    <message>
        <source>View Name</source>
        <translation>Имя вида</translation>
    </message>
    <message>
        <source>Local Playback</source>
        <translation>Локальное воспроизведение</translation>
    </message>
    <message>
        <source>Device Playback</source>
        <translation>Воспроизведение с устройства</translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Успешно</translation>
    </message>
    <message>
        <source>Invalid Param</source>
        <translation>Неверный параметр</translation>
    </message>
    <message>
        <source>Device Not Exist</source>
        <translation>Устройство не существует</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Время ожидания истекло</translation>
    </message>
    <message>
        <source>Connect Server Error!</source>
        <translation>Ошибка подключения к серверу!</translation>
    </message>
    <message>
        <source>Group Not Exist</source>
        <translation>Группа не существует</translation>
    </message>
    <message>
        <source>Invalid Password</source>
        <translation>Неверный пароль</translation>
    </message>
    <message>
        <source>User Not Exist</source>
        <translation>Пользователь не существует</translation>
    </message>
    <message>
        <source>Device Name Is Exist</source>
        <translation>Имя устройства уже существует</translation>
    </message>
    <message>
        <source>Function is not supported</source>
        <translation>Функция не поддерживается</translation>
    </message>
    <message>
        <source>User is Locked</source>
        <translation>Пользователь заблокирован</translation>
    </message>
    <message>
        <source>In BlackList</source>
        <translation>В чёрном списке</translation>
    </message>
    <message>
        <source>Sound Device Unavailable</source>
        <translation>Звуковое устройство недоступно</translation>
    </message>
    <message>
        <source>Take effect affter reboot device</source>
        <translation>Вступит в силу после перезагрузки устройства</translation>
    </message>
    <message>
        <source>Unknow Error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Capture Failed!</source>
        <translation>Не удалось сделать снимок!</translation>
    </message>
    <message>
        <source>Stream Type:</source>
        <translation>Тип потока:</translation>
    </message>
    <message>
        <source>Main Stream</source>
        <translation>Основной поток</translation>
    </message>
    <message>
        <source>Sub Stream</source>
        <translation>Дополнительный поток</translation>
    </message>
    <message>
        <source>Reboot error</source>
        <translation>Ошибка перезагрузки</translation>
    </message>
    <message>
        <source>Reboot device success</source>
        <translation>Устройство успешно перезагружено</translation>
    </message>
    <message>
        <source>Refused by Device</source>
        <translation>Отказ устройства</translation>
    </message>
    <message>
        <source>The record file cannot be played</source>
        <translation>Файл записи не удаётся воспроизвести</translation>
    </message>
    <message>
        <source>The channel is playing back in another window</source>
        <translation>Канал уже на воспроизведении в другом окне</translation>
    </message>
    <message>
        <source>Vendor, device type or login type not supported</source>
        <translation>Производитель, тип устройства или способ входа не поддерживается</translation>
    </message>
    <message>
        <source>Recording resumes: the record folder %1 takes files.</source>
        <translation>Запись восстановлена: в папку записей %1 можно записывать файлы.</translation>
    </message>
    <message>
        <source>Recording stopped: no record disk has room (%1).</source>
        <translation>Запись остановлена: ни на одном диске записи нет места (%1).</translation>
    </message>
    <message>
        <source>Recording stopped: the record disk %1 cannot be read.</source>
        <translation>Запись остановлена: диск записи %1 недоступен для чтения.</translation>
    </message>
    <message>
        <source>Recording stopped: the record folder %1 was taken away.</source>
        <translation>Запись остановлена: папка записей %1 была убрана.</translation>
    </message>
    <message>
        <source>Recording stopped: the record folder %1 cannot be written.</source>
        <translation>Запись остановлена: в папку записей %1 нельзя записывать.</translation>
    </message>
</context>
<context>
    <name>CHomeWidget</name>
    <message>
        <source>General Functions</source>
        <translation>Общие функции</translation>
    </message>
    <message>
        <source>Config Manager</source>
        <translation>Управление настройками</translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation>Расширения</translation>
    </message>
</context>
<context>
    <name>CImportReport</name>
    <message>
        <source>and %1 more</source>
        <translation>и ещё %1</translation>
    </message>
    <message>
        <source>Lines not imported for a reason that cannot be told: %1</source>
        <translation>Строки не импортированы по причине, которую невозможно определить: %1</translation>
    </message>
    <message>
        <source>Their groups are not in your list, so &quot;%1&quot; shows them: %2</source>
        <translation>Их групп нет в вашем списке, поэтому они показаны в группе «%1»: %2</translation>
    </message>
    <message>
        <source>Devices imported: %1, already in the list: %2, failed: %3</source>
        <translation>Импортировано устройств: %1, уже в списке: %2, не удалось: %3</translation>
    </message>
    <message>
        <source>Added: %1</source>
        <translation>Добавлены: %1</translation>
    </message>
    <message>
        <source>this device is in the device list already</source>
        <translation>это устройство уже есть в списке устройств</translation>
    </message>
    <message>
        <source>another device of the list has this name</source>
        <translation>это имя уже у другого устройства списка</translation>
    </message>
    <message>
        <source>another device of the list has this ID</source>
        <translation>этот ID уже у другого устройства списка</translation>
    </message>
    <message>
        <source>not a device entry</source>
        <translation>не запись устройства</translation>
    </message>
    <message>
        <source>no complete device entry (name, user name, address, port)</source>
        <translation>неполная запись устройства (имя, имя пользователя, адрес, порт)</translation>
    </message>
    <message>
        <source>port out of range (%1-%2)</source>
        <translation>порт вне диапазона (%1-%2)</translation>
    </message>
    <message>
        <source>unknown vendor</source>
        <translation>неизвестный производитель</translation>
    </message>
    <message>
        <source>unknown device type</source>
        <translation>неизвестный тип устройства</translation>
    </message>
    <message>
        <source>unknown login type</source>
        <translation>неизвестный способ входа</translation>
    </message>
    <message>
        <source>refused by the device list, which did not tell why</source>
        <translation>отклонено списком устройств без указания причины</translation>
    </message>
    <message>
        <source>not imported for a reason that cannot be told</source>
        <translation>не импортировано по причине, которую невозможно определить</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Строка %1: %2</translation>
    </message>
    <message>
        <source>Line %1, %2: %3</source>
        <translation>Строка %1, %2: %3</translation>
    </message>
</context>
<context>
    <name>CLogInfoClient</name>
    <message>
        <source>Login</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Start Preview</source>
        <translation>Начать просмотр</translation>
    </message>
    <message>
        <source>Stop Preview</source>
        <translation>Остановить просмотр</translation>
    </message>
    <message>
        <source>Start Record</source>
        <translation>Начать запись</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>Start Playback</source>
        <translation>Начать воспроизведение</translation>
    </message>
    <message>
        <source>Stop Playback</source>
        <translation>Остановить воспроизведение</translation>
    </message>
    <message>
        <source>Download Record</source>
        <translation>Загрузка записи</translation>
    </message>
    <message>
        <source>Open Sound</source>
        <translation>Включить звук</translation>
    </message>
    <message>
        <source>Close Sound</source>
        <translation>Выключить звук</translation>
    </message>
    <message>
        <source>Start Talk</source>
        <translation>Начать разговор</translation>
    </message>
    <message>
        <source>Stop Talk</source>
        <translation>Закончить разговор</translation>
    </message>
    <message>
        <source>PTZ Control</source>
        <translation>Управление PTZ</translation>
    </message>
    <message>
        <source>Change Video Color</source>
        <translation>Изменение цвета видео</translation>
    </message>
    <message>
        <source>Save View</source>
        <translation>Сохранить вид</translation>
    </message>
    <message>
        <source>Remove View</source>
        <translation>Удаление вида</translation>
    </message>
    <message>
        <source>Call View</source>
        <translation>Вызов вида</translation>
    </message>
    <message>
        <source>Save Tour Node</source>
        <translation>Сохранение узла обхода</translation>
    </message>
    <message>
        <source>Remove Tour Node</source>
        <translation>Удаление узла обхода</translation>
    </message>
    <message>
        <source>Call Tour</source>
        <translation>Вызов обхода</translation>
    </message>
    <message>
        <source>Video Loss</source>
        <translation>Потеря видео</translation>
    </message>
    <message>
        <source>External</source>
        <translation>Внешняя тревога</translation>
    </message>
    <message>
        <source>Motion Detect</source>
        <translation>Детектор движения</translation>
    </message>
    <message>
        <source>Video Analyse</source>
        <translation>Видеоанализ</translation>
    </message>
    <message>
        <source>Camera Masking</source>
        <translation>Закрытие камеры</translation>
    </message>
    <message>
        <source>Disk Full</source>
        <translation>Диск заполнен</translation>
    </message>
    <message>
        <source>Disk Error</source>
        <translation>Ошибка диска</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Пользователь</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Примечание</translation>
    </message>
    <message>
        <source>BeginTime:</source>
        <translation>Начало:</translation>
    </message>
    <message>
        <source>EndTime:</source>
        <translation>Конец:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Тип:</translation>
    </message>
    <message>
        <source>Operation Log</source>
        <translation>Журнал операций</translation>
    </message>
    <message>
        <source>Alarm Log</source>
        <translation>Журнал тревог</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Конец</translation>
    </message>
</context>
<context>
    <name>CLogInfoDevice</name>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>SystemManager</source>
        <translation>Система</translation>
    </message>
    <message>
        <source>ConfigOperation</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>StorageManager</source>
        <translation>Управление хранилищем</translation>
    </message>
    <message>
        <source>AlarmEvent</source>
        <translation>Тревоги</translation>
    </message>
    <message>
        <source>RecordOperation</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>UserManager</source>
        <translation>Пользователи</translation>
    </message>
    <message>
        <source>FileAccess</source>
        <translation>Доступ к файлам</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Пользователь</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>Примечание</translation>
    </message>
    <message>
        <source>Begin Time:</source>
        <translation>Начало:</translation>
    </message>
    <message>
        <source>End Time:</source>
        <translation>Конец:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Тип:</translation>
    </message>
    <message>
        <source>Device Name:</source>
        <translation>Имя устройства:</translation>
    </message>
    <message>
        <source>There is no device!</source>
        <translation>Нет устройства!</translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation>Выключение</translation>
    </message>
    <message>
        <source>Time Changed</source>
        <translation>Время изменено</translation>
    </message>
    <message>
        <source>Modify Time</source>
        <translation>Изменение времени</translation>
    </message>
    <message>
        <source>Recover Time</source>
        <translation>Восстановление времени</translation>
    </message>
    <message>
        <source>NTP</source>
        <translation>NTP</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation>Очистка журнала</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Перезагрузка</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Обновление ПО</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновление</translation>
    </message>
    <message>
        <source>Set Time</source>
        <translation>Установка времени</translation>
    </message>
    <message>
        <source>Nat Server</source>
        <translation>NAT-сервер</translation>
    </message>
    <message>
        <source>Save System State</source>
        <translation>Сохранение состояния</translation>
    </message>
    <message>
        <source>Set Driver</source>
        <translation>Настройка диска</translation>
    </message>
    <message>
        <source>ClearDriver</source>
        <translation>Очистка диска</translation>
    </message>
    <message>
        <source>Disk Over</source>
        <translation>Диск переполнен</translation>
    </message>
    <message>
        <source>Disk Changed</source>
        <translation>Замена диска</translation>
    </message>
    <message>
        <source>Disk Error</source>
        <translation>Ошибка диска</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановление</translation>
    </message>
    <message>
        <source>Add User</source>
        <translation>Добавление пользователя</translation>
    </message>
    <message>
        <source>Modify User</source>
        <translation>Изменение пользователя</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>Удалить пользователя</translation>
    </message>
    <message>
        <source>Modify Password</source>
        <translation>Смена пароля</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>Добавить группу</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Удаление группы</translation>
    </message>
    <message>
        <source>Modify Group</source>
        <translation>Изменение группы</translation>
    </message>
    <message>
        <source>File Access Error</source>
        <translation>Ошибка доступа к файлу</translation>
    </message>
    <message>
        <source>File Search</source>
        <translation>Поиск файлов</translation>
    </message>
    <message>
        <source>File Access</source>
        <translation>Доступ к файлу</translation>
    </message>
    <message>
        <source>Manual Record</source>
        <translation>Ручная запись</translation>
    </message>
    <message>
        <source>Timing Record</source>
        <translation>Запись по расписанию</translation>
    </message>
    <message>
        <source>Close Record</source>
        <translation>Запись выключена</translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Local Alarm</source>
        <translation>Локальная тревога</translation>
    </message>
    <message>
        <source>Alarm Net</source>
        <translation>Сетевая тревога</translation>
    </message>
    <message>
        <source>Alarm Manual</source>
        <translation>Ручная тревога</translation>
    </message>
    <message>
        <source>Motion Detect</source>
        <translation>Детектор движения</translation>
    </message>
    <message>
        <source>Loss Detect</source>
        <translation>Потеря видео</translation>
    </message>
    <message>
        <source>Camera Masking</source>
        <translation>Закрытие камеры</translation>
    </message>
    <message>
        <source>Video Split</source>
        <translation>Разделение видео</translation>
    </message>
    <message>
        <source>Storage Failure</source>
        <translation>Сбой накопителя</translation>
    </message>
    <message>
        <source>Storage Low Space</source>
        <translation>Мало места</translation>
    </message>
    <message>
        <source>Net Abort</source>
        <translation>Обрыв сети</translation>
    </message>
    <message>
        <source>Storage Not Exist</source>
        <translation>Нет хранилища</translation>
    </message>
    <message>
        <source>IP Conflict</source>
        <translation>Конфликт IP</translation>
    </message>
    <message>
        <source>Event Start</source>
        <translation>Начало события</translation>
    </message>
    <message>
        <source>Event Stop</source>
        <translation>Конец события</translation>
    </message>
    <message>
        <source>Event Latch</source>
        <translation>Фиксация события</translation>
    </message>
    <message>
        <source>NetCommon</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>NetDNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <source>MotionDetect</source>
        <translation>Детектор движения</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>GUI</source>
        <translation>Интерфейс</translation>
    </message>
    <message>
        <source>Play Back</source>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <source>Video Widget</source>
        <translation>Видеовиджет</translation>
    </message>
    <message>
        <source>Video Color</source>
        <translation>Цвет видео</translation>
    </message>
    <message>
        <source>OSD Info</source>
        <translation>Экранные надписи</translation>
    </message>
    <message>
        <source>NetDHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Регион</translation>
    </message>
    <message>
        <source>Alarm Out</source>
        <translation>Тревожный выход</translation>
    </message>
    <message>
        <source>EncodeStaticParam</source>
        <translation>Статические параметры кодирования</translation>
    </message>
    <message>
        <source>EncodeStaticParamV2</source>
        <translation>Статические параметры кодирования 2</translation>
    </message>
    <message>
        <source>Encode</source>
        <translation>Кодирование</translation>
    </message>
    <message>
        <source>NetDDNS</source>
        <translation>DDNS</translation>
    </message>
    <message>
        <source>NetEmail</source>
        <translation>Эл. почта</translation>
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
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Clear Driver</source>
        <translation>Очистка диска</translation>
    </message>
    <message>
        <source>StorageNotExist</source>
        <translation>Нет хранилища</translation>
    </message>
    <message>
        <source>NetIP Conflict</source>
        <translation>Конфликт IP</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>RemoteDeviceV3</source>
        <translation>Удалённые устройства</translation>
    </message>
    <message>
        <source>Analyze</source>
        <translation>Анализ</translation>
    </message>
    <message>
        <source>Net3G</source>
        <translation>3G</translation>
    </message>
    <message>
        <source>AlarmServer</source>
        <translation>Сервер тревог</translation>
    </message>
    <message>
        <source>DecodeParam</source>
        <translation>Параметры декодирования</translation>
    </message>
    <message>
        <source>Correspondent</source>
        <translation>Корреспондент</translation>
    </message>
    <message>
        <source>NetAlarm</source>
        <translation>Сетевая тревога</translation>
    </message>
    <message>
        <source>PTZAlarmProtocol</source>
        <translation>Протокол PTZ</translation>
    </message>
    <message>
        <source>AccountManual</source>
        <translation>Учётные записи</translation>
    </message>
    <message>
        <source>ExUserMap</source>
        <translation>Внешние пользователи</translation>
    </message>
    <message>
        <source>Guide</source>
        <translation>Мастер</translation>
    </message>
    <message>
        <source>TimeZone</source>
        <translation>Часовой пояс</translation>
    </message>
    <message>
        <source>VideoOut</source>
        <translation>Видеовыход</translation>
    </message>
    <message>
        <source>CarPlate</source>
        <translation>Номера машин</translation>
    </message>
    <message>
        <source>ParameterEx</source>
        <translation>Доп. параметры</translation>
    </message>
    <message>
        <source>NetAbort</source>
        <translation>Обрыв сети</translation>
    </message>
    <message>
        <source>ParamEx</source>
        <translation>Доп. параметры</translation>
    </message>
    <message>
        <source>FtpAutoUpload</source>
        <translation>Выгрузка на FTP</translation>
    </message>
    <message>
        <source>TranCommData</source>
        <translation>Прозрачный канал</translation>
    </message>
    <message>
        <source>Check Time</source>
        <translation>Проверка времени</translation>
    </message>
    <message>
        <source>Server Error</source>
        <translation>Ошибка сервера</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>Сохранение настроек</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
</context>
<context>
    <name>CLogInfoWidget</name>
    <message>
        <source>Client</source>
        <translation>Клиент</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
</context>
<context>
    <name>CLoginDlg</name>
    <message>
        <source>Account Type:</source>
        <translation>Тип учётной записи:</translation>
    </message>
    <message>
        <source>UserName:</source>
        <translation>Имя пользователя:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Remember Password</source>
        <translation>Запомнить пароль</translation>
    </message>
    <message>
        <source>Don't have an account?</source>
        <translation>Нет учётной записи?</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Зарегистрироваться</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Локально</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>Облако</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Платформа</translation>
    </message>
    <message>
        <source>TOVE</source>
        <translation>Сервис TOVE</translation>
    </message>
    <message>
        <source>Identification failed: user is empty!</source>
        <translation>Ошибка идентификации: пользователь не указан!</translation>
    </message>
</context>
<context>
    <name>CMainTabBar</name>
    <message>
        <source>Application of a new version is released, click to download</source>
        <translation>Вышла новая версия программы, щёлкните, чтобы загрузить</translation>
    </message>
    <message>
        <source>More Pages</source>
        <translation>Другие страницы</translation>
    </message>
    <message>
        <source>Change skin</source>
        <translation>Сменить оформление</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Drag Out of the window</source>
        <translation>Перетащите за пределы окна</translation>
    </message>
    <message>
        <source>default</source>
        <translation>Стандартное</translation>
    </message>
    <message>
        <source>midnight</source>
        <translation>Полночь</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>Do you want to restart this application immediately?</source>
        <translation>Перезапустить программу сейчас?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>CPtzCtrlPanel</name>
    <message>
        <source>ZoomAdd</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>ZoomReduce</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>IrisReduce</source>
        <translation>Закрыть ирис</translation>
    </message>
    <message>
        <source>IrisAdd</source>
        <translation>Открыть ирис</translation>
    </message>
    <message>
        <source>FocusReduce</source>
        <translation>Фокус ближе</translation>
    </message>
    <message>
        <source>FocusAdd</source>
        <translation>Фокус дальше</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Зум</translation>
    </message>
    <message>
        <source>Iris</source>
        <translation>Ирис</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Фокус</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>PTZ</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Шаг</translation>
    </message>
</context>
<context>
    <name>CRecordSearchNote</name>
    <message>
        <source>Searching...</source>
        <translation>Идёт поиск...</translation>
    </message>
</context>
<context>
    <name>CRecordSettings</name>
    <message>
        <source>Storage Setting</source>
        <translation>Настройки хранения</translation>
    </message>
    <message>
        <source>Disk Reserve Space:</source>
        <translation>Резерв на диске:</translation>
    </message>
    <message>
        <source>File Packet Time:</source>
        <translation>Длина файла:</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Перезаписывать</translation>
    </message>
    <message>
        <source>When the storage space is full</source>
        <translation>Когда место закончится</translation>
    </message>
    <message>
        <source>Record Setting</source>
        <translation>Расписание записи</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Окна</translation>
    </message>
    <message>
        <source>Enable Record</source>
        <translation>Включить запись</translation>
    </message>
    <message>
        <source>Time Span:</source>
        <translation>Период:</translation>
    </message>
    <message>
        <source>To</source>
        <translation>до</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Restore Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>%1-%2(MB)</source>
        <translation>%1-%2(МБ)</translation>
    </message>
    <message>
        <source>%1-%2(%3)</source>
        <translation>%1-%2(%3)</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>мин</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Success!</source>
        <translation>Успешно!</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>the start time is larger than the end time,please select the right time!</source>
        <translation>Время начала больше времени окончания, выберите правильное время!</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>Do you want to delete the record plan?</source>
        <translation>Удалить план записи?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>CSystemConfigWidget</name>
    <message>
        <source>Basic Config</source>
        <translation>Основные настройки</translation>
    </message>
</context>
<context>
    <name>CSysBaseConfig</name>
    <message>
        <source>30days</source>
        <translation>30 дней</translation>
    </message>
    <message>
        <source>60days</source>
        <translation>60 дней</translation>
    </message>
    <message>
        <source>90days</source>
        <translation>90 дней</translation>
    </message>
    <message>
        <source>Log Saved Time</source>
        <translation>Срок хранения журнала</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Picture Path</source>
        <translation>Путь к снимкам</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Download Path</source>
        <translation>Путь загрузки</translation>
    </message>
    <message>
        <source>Remember login password</source>
        <translation>Запомнить пароль входа</translation>
    </message>
    <message>
        <source>Auto login</source>
        <translation>Автоматический вход</translation>
    </message>
    <message>
        <source>Auto start application</source>
        <translation>Автозапуск программы</translation>
    </message>
    <message>
        <source>Auto Switching between Sub Stream and Main Stream</source>
        <translation>Автопереключение между основным и дополнительным потоком</translation>
    </message>
    <message>
        <source>Resume the last preview status</source>
        <translation>Восстанавливать последний просмотр</translation>
    </message>
    <message>
        <source>Show Start Up Wizard</source>
        <translation>Показывать мастер запуска</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>SimpChinese</source>
        <translation>Китайский (упрощённый)</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>TradChinese</source>
        <translation>Китайский (традиционный)</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английский</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Download path is too long, please reset the download path</source>
        <translation>Путь загрузки слишком длинный, выберите другую папку</translation>
    </message>
    <message>
        <source>Some settings could not be saved!</source>
        <translation>Не удалось сохранить некоторые настройки!</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>Do you want to restart this application immediately?</source>
        <translation>Перезапустить программу сейчас?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Success!</source>
        <translation>Успешно!</translation>
    </message>
</context>
<context>
    <name>CSqlLogManager</name>
    <message>
        <source>Cannot open database</source>
        <translation>Не удаётся открыть базу данных</translation>
    </message>
    <message>
        <source>Unable to establish a database connection.
This example needs SQLite support. Please read the Qt SQL driver documentation for information how to build it.

Click Cancel to exit.</source>
        <translation>Не удаётся установить соединение с базой данных.
Для этого примера нужна поддержка SQLite. Как её собрать, см. документацию по драйверам Qt SQL.

Щёлкните «Отмена» для выхода.</translation>
    </message>
</context>
<context>
    <name>CModelManager</name>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Default Group</source>
        <translation>Группа по умолчанию</translation>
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
        <translation>Имя</translation>
    </message>
    <message>
        <source>Cloud ID</source>
        <translation>Облачный ID</translation>
    </message>
    <message>
        <source>IP/Port</source>
        <translation>IP/Порт</translation>
    </message>
    <message>
        <source>Vendor</source>
        <translation>Производитель</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>Недоступно</translation>
    </message>
    <message>
        <source>Not Connnected</source>
        <translation>Не подключено</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Не в сети</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Processing Status</source>
        <translation>Состояние обработки</translation>
    </message>
    <message>
        <source>Alarm Type</source>
        <translation>Тип тревоги</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Video Loss</source>
        <translation>Потеря видео</translation>
    </message>
    <message>
        <source>Exteranl</source>
        <translation>Внешняя тревога</translation>
    </message>
    <message>
        <source>Motion Detect</source>
        <translation>Детектор движения</translation>
    </message>
    <message>
        <source>VideoAnalyse</source>
        <translation>Видеоанализ</translation>
    </message>
    <message>
        <source>Video Blind</source>
        <translation>Закрытие камеры</translation>
    </message>
    <message>
        <source>Disk  Full</source>
        <translation>Диск заполнен</translation>
    </message>
    <message>
        <source>Disk Error</source>
        <translation>Ошибка диска</translation>
    </message>
    <message>
        <source>Happen </source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>Happen</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>Unprocess</source>
        <translation>Не обработано</translation>
    </message>
    <message>
        <source>Processed</source>
        <translation>Обработано</translation>
    </message>
    <message>
        <source>No new device found</source>
        <translation>Новых устройств не найдено</translation>
    </message>
</context>
<context>
    <name>CULPMainWidget</name>
    <message>
        <source>Home</source>
        <translation>Главная</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>Наблюдение</translation>
    </message>
    <message>
        <source>Device Manager</source>
        <translation>Диспетчер устройств</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <source>Record Settings</source>
        <translation>Настройки записи</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Alarm Info</source>
        <translation>Тревоги</translation>
    </message>
    <message>
        <source>Device Config</source>
        <translation>Настройки устройств</translation>
    </message>
    <message>
        <source>Alarm Config</source>
        <translation>Настройки тревог</translation>
    </message>
    <message>
        <source>Tour Config</source>
        <translation>Настройки обхода</translation>
    </message>
    <message>
        <source>User Manager</source>
        <translation>Пользователи</translation>
    </message>
    <message>
        <source>System Config</source>
        <translation>Настройки системы</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Карта</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Резервное копирование</translation>
    </message>
    <message>
        <source>This function is not available in this version.</source>
        <translation>Эта функция недоступна в данной версии.</translation>
    </message>
</context>
<context>
    <name>CVideoWidget</name>
    <message>
        <source>Digital Zoom</source>
        <translation>Цифровое увеличение</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Звук</translation>
    </message>
</context>
<context>
    <name>CDeviceTree</name>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>OpenAll By Main Stream</source>
        <translation>Открыть все (основной поток)</translation>
    </message>
    <message>
        <source>OpenAll By Sub Stream</source>
        <translation>Открыть все (дополнительный поток)</translation>
    </message>
    <message>
        <source>CloseAll Channels</source>
        <translation>Закрыть все каналы</translation>
    </message>
    <message>
        <source>Main Stream</source>
        <translation>Основной поток</translation>
    </message>
    <message>
        <source>Extra Stream</source>
        <translation>Доп. поток</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Reboot Device</source>
        <translation>Перезагрузить устройство</translation>
    </message>
    <message>
        <source>Sync The System Time</source>
        <translation>Синхронизировать системное время</translation>
    </message>
    <message>
        <source>Talk</source>
        <translation>Разговор</translation>
    </message>
</context>
<context>
    <name>CDeviceTreeWidget</name>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Устройства</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Виды</translation>
    </message>
    <message>
        <source>Select Some Channels Please!</source>
        <translation>Выберите каналы!</translation>
    </message>
</context>
<context>
    <name>CWaitingWidget</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>сек.</translation>
    </message>
</context>
<context>
    <name>CWizardDlg</name>
    <message>
        <source>Please wait for the program to automatically add nearby devices</source>
        <translation>Подождите: программа автоматически добавляет устройства поблизости</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>Мастер</translation>
    </message>
    <message>
        <source>Select a way to add some devices.</source>
        <translation>Выберите способ добавления устройств.</translation>
    </message>
    <message>
        <source>Add devices automatically</source>
        <translation>Добавить устройства автоматически</translation>
    </message>
    <message>
        <source>Add devices manually</source>
        <translation>Добавить устройства вручную</translation>
    </message>
    <message>
        <source>Do not show next time</source>
        <translation>Больше не показывать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>This operation may modify the device's IP address,whether to continue?</source>
        <translation>Эта операция может изменить IP-адрес устройства. Продолжить?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>CMonitorWidget</name>
    <message>
        <source>Video Proportion</source>
        <translation>Пропорции видео</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Исходные</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>PTZ</translation>
    </message>
    <message>
        <source>Video Color</source>
        <translation>Цвет видео</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>CTourViewWidget</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>PTZ</source>
        <translation>PTZ</translation>
    </message>
    <message>
        <source>VideoColor</source>
        <translation>Цвет видео</translation>
    </message>
</context>
<context>
    <name>CAddViewProjectDlg</name>
    <message>
        <source>Add View</source>
        <translation>Добавить вид</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Input view name please</source>
        <translation>Введите имя вида</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Input view name!</source>
        <translation>Введите имя вида!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CCaptureDialog</name>
    <message>
        <source>Capture Infomation</source>
        <translation>Информация о снимке</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>Устройство:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Канал:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Время:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Формат:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Размер:</translation>
    </message>
    <message>
        <source>Reason:</source>
        <translation>Причина:</translation>
    </message>
    <message>
        <source>Save Path:</source>
        <translation>Путь сохранения:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Daily maintenance</source>
        <translation>Плановое обслуживание</translation>
    </message>
</context>
<context>
    <name>CAddGroupDlg</name>
    <message>
        <source>Add Group</source>
        <translation>Добавить группу</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Input group name please</source>
        <translation>Введите имя группы</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save and Continue</source>
        <translation>Сохранить и продолжить</translation>
    </message>
    <message>
        <source>Input group name!</source>
        <translation>Введите имя группы!</translation>
    </message>
    <message>
        <source>Added Success!</source>
        <translation>Успешно добавлено!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Group name is already used!</source>
        <translation>Имя группы уже используется!</translation>
    </message>
    <message>
        <source>Group name cannot begin or end with a blank!</source>
        <translation>Имя группы не может начинаться или заканчиваться пробелом!</translation>
    </message>
</context>
<context>
    <name>CModifyIPWidget</name>
    <message>
        <source>IP</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>Submask</source>
        <translation>Маска подсети</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Шлюз</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Success!</source>
        <translation>Успешно!</translation>
    </message>
</context>
<context>
    <name>CEditDeviceDlg</name>
    <message>
        <source>Device Name:</source>
        <translation>Имя устройства:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Группа:</translation>
    </message>
    <message>
        <source>Login Type:</source>
        <translation>Способ входа:</translation>
    </message>
    <message>
        <source>IP/Domain:</source>
        <translation>IP/домен:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Порт:</translation>
    </message>
    <message>
        <source>Cloud ID(Serial NO):</source>
        <translation>Облачный ID (серийный №):</translation>
    </message>
    <message>
        <source>UserName:</source>
        <translation>Имя пользователя:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Vendor:</source>
        <translation>Производитель:</translation>
    </message>
    <message>
        <source>Save And Continue</source>
        <translation>Сохранить и продолжить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CDeviceEditDlg</name>
    <message>
        <source>IP/Domain</source>
        <translation>IP/домен</translation>
    </message>
    <message>
        <source>CloudID</source>
        <translation>Облачный ID</translation>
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
        <translation>Добавить устройство</translation>
    </message>
    <message>
        <source>Edit Device</source>
        <translation>Изменить устройство</translation>
    </message>
    <message>
        <source>Read Device Info Error!</source>
        <translation>Ошибка чтения сведений об устройстве!</translation>
    </message>
    <message>
        <source>Wrong serial format!</source>
        <translation>Неверный формат серийного номера!</translation>
    </message>
    <message>
        <source>Input IP or Domain!</source>
        <translation>Введите IP или домен!</translation>
    </message>
    <message>
        <source>User name is Empty!</source>
        <translation>Имя пользователя не задано!</translation>
    </message>
    <message>
        <source>Device is exist!</source>
        <translation>Устройство уже существует!</translation>
    </message>
</context>
<context>
    <name>CDeviceRecords</name>
    <message>
        <source>Default Group</source>
        <translation>Группа по умолчанию</translation>
    </message>
</context>
<context>
    <name>CDeviceName</name>
    <message>
        <source>Input device name!</source>
        <translation>Введите имя устройства!</translation>
    </message>
    <message>
        <source>Device is exist!</source>
        <translation>Устройство уже существует!</translation>
    </message>
</context>
<context>
    <name>CDeviceEndpoint</name>
    <message>
        <source>IP/Port %1:%2 is already used by the device &quot;%3&quot;!</source>
        <translation>IP/порт %1:%2 уже занят устройством «%3»!</translation>
    </message>
</context>
<context>
    <name>CBackupWidget</name>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Devices database export path:</source>
        <translation>Путь экспорта базы устройств:</translation>
    </message>
    <message>
        <source>Devices database import path:</source>
        <translation>Путь импорта базы устройств:</translation>
    </message>
    <message>
        <source>browse folder</source>
        <translation>обзор папок</translation>
    </message>
    <message>
        <source>Export devices database failed</source>
        <translation>Не удалось экспортировать базу устройств</translation>
    </message>
    <message>
        <source>Export devices database succeed</source>
        <translation>База устройств экспортирована</translation>
    </message>
    <message>
        <source>Import devices database failed</source>
        <translation>Не удалось импортировать базу устройств</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>Import devices list succeed, do you want to restart this application immediately?</source>
        <translation>Список устройств импортирован. Перезапустить программу сейчас?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Do you want to restart this application immediately?</source>
        <translation>Перезапустить программу сейчас?</translation>
    </message>
</context>
<context>
    <name>DeviceManagerWidget</name>
    <message>
        <source>Device Manage</source>
        <translation>Управление устройствами</translation>
    </message>
    <message>
        <source>The following devices have been found:</source>
        <translation>Найдены следующие устройства:</translation>
    </message>
    <message>
        <source>Show the devices had been added</source>
        <translation>Показывать добавленные устройства</translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation>Искать снова</translation>
    </message>
    <message>
        <source>Refresh Signal</source>
        <translation>Обновить сигнал</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>The following devices have been added:</source>
        <translation>Добавлены следующие устройства:</translation>
    </message>
    <message>
        <source>In order to login device,modify ip automatically</source>
        <translation>Для входа на устройство менять IP автоматически</translation>
    </message>
    <message>
        <source>Manual Add</source>
        <translation>Добавить вручную</translation>
    </message>
    <message>
        <source>Add Group</source>
        <translation>Добавить группу</translation>
    </message>
</context>
<context>
    <name>CDeviceManagerWidget</name>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Device Has been Added to My Cloud</source>
        <translation>Устройство добавлено в моё облако</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Please select one item in the left!</source>
        <translation>Выберите элемент слева!</translation>
    </message>
    <message>
        <source>Please select one item in the right!</source>
        <translation>Выберите элемент справа!</translation>
    </message>
</context>
<context>
    <name>CPlaybackRecordList</name>
    <message>
        <source>Device Name</source>
        <translation>Имя устройства</translation>
    </message>
    <message>
        <source>Channel Name</source>
        <translation>Имя канала</translation>
    </message>
    <message>
        <source>Record Type</source>
        <translation>Тип записи</translation>
    </message>
    <message>
        <source>Begin Time</source>
        <translation>Время начала</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>Время окончания</translation>
    </message>
    <message>
        <source>Record Length</source>
        <translation>Длительность записи</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Действия</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>ч</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>мин</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>сек.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>IOAlarm</source>
        <translation>Тревога входа</translation>
    </message>
    <message>
        <source>MotionAlarm</source>
        <translation>Тревога движения</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>Обычная</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Ручной</translation>
    </message>
    <message>
        <source>Function does not support</source>
        <translation>Функция не поддерживается</translation>
    </message>
    <message>
        <source>channel:</source>
        <translation>канал:</translation>
    </message>
    <message>
        <source>no record file</source>
        <translation>нет файлов записи</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Open file failed, the record file path was too long</source>
        <translation>Не удалось открыть файл: путь к файлу записи слишком длинный</translation>
    </message>
    <message>
        <source>Please select a record file!</source>
        <translation>Выберите файл записи!</translation>
    </message>
    <message>
        <source>The current channel is being downloaded, please waiting!</source>
        <translation>Этот канал уже загружается, подождите!</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Cancel Download</source>
        <translation>Отменить загрузку</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Загрузка не удалась</translation>
    </message>
    <message>
        <source>The download stopped before its end: the device was lost or sent nothing more. Its unfinished file was removed.</source>
        <translation>Загрузка прервалась до конца: устройство потеряно или перестало передавать данные. Незавершённый файл удалён.</translation>
    </message>
    <message>
        <source>Go to File</source>
        <translation>Показать файл</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>No file manager shows the file. It is here:
%1</source>
        <translation>Нет файлового менеджера, который показал бы файл. Он находится здесь:
%1</translation>
    </message>
</context>
<context>
    <name>CPlaybackSearchDevice</name>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>IOAlarm</source>
        <translation>Тревога входа</translation>
    </message>
    <message>
        <source>MotionAlarm</source>
        <translation>Тревога движения</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>Обычная</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Ручной</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>The begin time should be earlier than the end time!</source>
        <translation>Время начала должно быть раньше времени окончания!</translation>
    </message>
    <message>
        <source>Time mode can only search a day of record!</source>
        <translation>В режиме времени можно искать записи только за один день!</translation>
    </message>
</context>
<context>
    <name>CPlaybackSearchLocal</name>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>The begin time should be earlier than the end time!</source>
        <translation>Время начала должно быть раньше времени окончания!</translation>
    </message>
    <message>
        <source>Time mode can only search a day of record!</source>
        <translation>В режиме времени можно искать записи только за один день!</translation>
    </message>
</context>
<context>
    <name>CPlaybackToolBtnPanel</name>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Sync Play</source>
        <translation>Синхронно</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Медленнее</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Быстрее</translation>
    </message>
    <message>
        <source>%1: this recording plays at normal speed only</source>
        <translation>%1: эта запись воспроизводится только с обычной скоростью</translation>
    </message>
    <message>
        <source>Split 1</source>
        <translation>1 окно</translation>
    </message>
    <message>
        <source>Split 4</source>
        <translation>4 окна</translation>
    </message>
    <message>
        <source>Split 9</source>
        <translation>9 окон</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Во весь экран</translation>
    </message>
    <message>
        <source>H264 Record File</source>
        <translation>Файл записи H264</translation>
    </message>
    <message>
        <source>Open file failed, the record file path was too long</source>
        <translation>Не удалось открыть файл: путь к файлу записи слишком длинный</translation>
    </message>
</context>
<context>
    <name>CTimePanel</name>
    <message>
        <source>(%1)</source>
        <translation>(№%1)</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 — %2</translation>
    </message>
</context>
<context>
    <name>CPlaybackRecordTime</name>
    <message>
        <source>This channel has not record!</source>
        <translation>На этом канале нет записей!</translation>
    </message>
</context>
<context>
    <name>CPlaybackWidget</name>
    <message>
        <source>Local</source>
        <translation>Локально</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Показать/скрыть</translation>
    </message>
    <message>
        <source>Playback Position</source>
        <translation>Позиция воспроизведения</translation>
    </message>
    <message>
        <source>Playback failed</source>
        <translation>Воспроизведение не удалось</translation>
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
        <translation>DAS</translation>
    </message>
    <message>
        <source>Cloud</source>
        <translation>Облако</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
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
        <translation>Система</translation>
    </message>
    <message>
        <source>Encode</source>
        <translation>Кодирование</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>PTZ</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Exception</source>
        <translation>Неисправности</translation>
    </message>
    <message>
        <source>Motion Detect</source>
        <translation>Детектор движения</translation>
    </message>
    <message>
        <source>Camera Masking</source>
        <translation>Закрытие камеры</translation>
    </message>
    <message>
        <source>Video Loss Detect</source>
        <translation>Потеря видео</translation>
    </message>
    <message>
        <source>Get Config</source>
        <translation>Чтение настроек</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>Сохранение настроек</translation>
    </message>
    <message>
        <source>the page holds no values from the device, so nothing was saved</source>
        <translation>на странице нет значений с устройства, поэтому ничего не сохранено</translation>
    </message>
</context>
<context>
    <name>CDeviceConfigPanel</name>
    <message>
        <source>General Config</source>
        <translation>Общие настройки</translation>
    </message>
    <message>
        <source>Alarm Config</source>
        <translation>Настройки тревог</translation>
    </message>
    <message>
        <source>Srorage Config</source>
        <translation>Настройки хранения</translation>
    </message>
</context>
<context>
    <name>CDeviceConfigWidget</name>
    <message>
        <source>&quot;%1&quot; is offline: its functions become available when it is back online</source>
        <translation>Устройство «%1» не в сети: его функции станут доступны, когда оно снова будет в сети</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Encode Config</source>
        <translation>Кодирование</translation>
    </message>
    <message>
        <source>Camera Param</source>
        <translation>Параметры камеры</translation>
    </message>
    <message>
        <source>PTZ Config</source>
        <translation>Настройки PTZ</translation>
    </message>
    <message>
        <source>System Config</source>
        <translation>Система устройства</translation>
    </message>
    <message>
        <source>Version Info</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Tool Manager</source>
        <translation>Инструменты</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>Наложение</translation>
    </message>
    <message>
        <source>Abnormality</source>
        <translation>Неисправности</translation>
    </message>
    <message>
        <source>Exception Handling</source>
        <translation>Обработка неисправностей</translation>
    </message>
    <message>
        <source>Video Detect</source>
        <translation>Видеодетекция</translation>
    </message>
    <message>
        <source>Alarm Input</source>
        <translation>Тревожные входы</translation>
    </message>
    <message>
        <source>Alarm Output</source>
        <translation>Тревожные выходы</translation>
    </message>
    <message>
        <source>Disk Manager</source>
        <translation>Диски</translation>
    </message>
    <message>
        <source>Record Config</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Snap Config</source>
        <translation>Снимки</translation>
    </message>
    <message>
        <source>channel name is too long</source>
        <translation>слишком длинное имя канала</translation>
    </message>
    <message>
        <source>Save Config</source>
        <translation>Сохранение настроек</translation>
    </message>
    <message>
        <source>Whether to restart immediately?</source>
        <translation>Перезагрузить устройство сейчас?</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>CConfigTabContainer</name>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CEncodeConfig</name>
    <message>
        <source>Media</source>
        <translation>Медиа</translation>
    </message>
</context>
<context>
    <name>CEncodeMediaConfig</name>
    <message>
        <source>Main Stream</source>
        <translation>Основной поток</translation>
    </message>
    <message>
        <source>Extra Stream</source>
        <translation>Доп. поток</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Сжатие</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Качество</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>Кадр/с</translation>
    </message>
    <message>
        <source>Stream Control</source>
        <translation>Управление потоком</translation>
    </message>
    <message>
        <source>BitRate(Kb/s)</source>
        <translation>Битрейт (Кбит/с)</translation>
    </message>
    <message>
        <source>I Frame Interval</source>
        <translation>Интервал I-кадров</translation>
    </message>
    <message>
        <source>Video/Audio</source>
        <translation>Видео/звук</translation>
    </message>
    <message>
        <source>Static Encode Config</source>
        <translation>Профиль кодирования</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>Наихудшее</translation>
    </message>
    <message>
        <source>Worse</source>
        <translation>Низкое</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Среднее</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Хорошее</translation>
    </message>
    <message>
        <source>Better</source>
        <translation>Высокое</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Наилучшее</translation>
    </message>
    <message>
        <source>CBR</source>
        <translation>CBR</translation>
    </message>
    <message>
        <source>VBR</source>
        <translation>VBR</translation>
    </message>
    <message>
        <source>baseline</source>
        <translation>Базовый профиль</translation>
    </message>
    <message>
        <source>main profile</source>
        <translation>Основной профиль</translation>
    </message>
    <message>
        <source>high profile</source>
        <translation>Высокий профиль</translation>
    </message>
    <message>
        <source>DIVX MPEG4</source>
        <translation>DIVX MPEG4</translation>
    </message>
    <message>
        <source>MS MPEG4</source>
        <translation>MS MPEG4</translation>
    </message>
    <message>
        <source>MPEG2</source>
        <translation>MPEG2</translation>
    </message>
    <message>
        <source>MPEG1</source>
        <translation>MPEG1</translation>
    </message>
    <message>
        <source>H.263</source>
        <translation>H.263</translation>
    </message>
    <message>
        <source>MJPG</source>
        <translation>MJPG</translation>
    </message>
    <message>
        <source>FCC MPEG4</source>
        <translation>FCC MPEG4</translation>
    </message>
    <message>
        <source>H.264</source>
        <translation>H.264</translation>
    </message>
    <message>
        <source>H.265</source>
        <translation>H.265</translation>
    </message>
    <message>
        <source>D1</source>
        <translation>D1</translation>
    </message>
    <message>
        <source>HD1</source>
        <translation>HD1</translation>
    </message>
    <message>
        <source>BCIF</source>
        <translation>BCIF</translation>
    </message>
    <message>
        <source>CIF</source>
        <translation>CIF</translation>
    </message>
    <message>
        <source>QCIF</source>
        <translation>QCIF</translation>
    </message>
    <message>
        <source>VGA</source>
        <translation>VGA</translation>
    </message>
    <message>
        <source>QVGA</source>
        <translation>QVGA</translation>
    </message>
    <message>
        <source>SVCD</source>
        <translation>SVCD</translation>
    </message>
    <message>
        <source>QQVGA</source>
        <translation>QQVGA</translation>
    </message>
    <message>
        <source>ND1</source>
        <translation>ND1</translation>
    </message>
    <message>
        <source>AHD-L/960H</source>
        <translation>AHD-L/960H</translation>
    </message>
    <message>
        <source>AHD-M/720P</source>
        <translation>AHD-M/720P</translation>
    </message>
    <message>
        <source>960</source>
        <translation>960</translation>
    </message>
    <message>
        <source>UXGA</source>
        <translation>UXGA</translation>
    </message>
    <message>
        <source>AHD-H/1080P</source>
        <translation>AHD-H/1080P</translation>
    </message>
    <message>
        <source>WUXGA</source>
        <translation>WUXGA</translation>
    </message>
    <message>
        <source>2.5M</source>
        <translation>2.5M</translation>
    </message>
    <message>
        <source>3M</source>
        <translation>3M</translation>
    </message>
    <message>
        <source>5M</source>
        <translation>5M</translation>
    </message>
    <message>
        <source>1080N</source>
        <translation>1080N</translation>
    </message>
    <message>
        <source>4M</source>
        <translation>4M</translation>
    </message>
    <message>
        <source>6M</source>
        <translation>6M</translation>
    </message>
    <message>
        <source>8M</source>
        <translation>8M</translation>
    </message>
    <message>
        <source>12M</source>
        <translation>12M</translation>
    </message>
    <message>
        <source>4K</source>
        <translation>4K</translation>
    </message>
    <message>
        <source>720N</source>
        <translation>720N</translation>
    </message>
    <message>
        <source>RES1</source>
        <translation>RES1</translation>
    </message>
    <message>
        <source>RES2</source>
        <translation>RES2</translation>
    </message>
    <message>
        <source>RES3</source>
        <translation>RES3</translation>
    </message>
    <message>
        <source>RES4</source>
        <translation>RES4</translation>
    </message>
    <message>
        <source>RES5</source>
        <translation>RES5</translation>
    </message>
    <message>
        <source>RES6</source>
        <translation>RES6</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Звук</translation>
    </message>
</context>
<context>
    <name>CToolManagerConfig</name>
    <message>
        <source>Resume Default</source>
        <translation>Сброс настроек</translation>
    </message>
</context>
<context>
    <name>CDiskConfig</name>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Total Size</source>
        <translation>Всего</translation>
    </message>
    <message>
        <source>Free Size</source>
        <translation>Свободно</translation>
    </message>
    <message>
        <source>Record StartTime</source>
        <translation>Начало записи</translation>
    </message>
    <message>
        <source>Record EndTime</source>
        <translation>Конец записи</translation>
    </message>
    <message>
        <source>R/W Disk</source>
        <translation>Диск Ч/З</translation>
    </message>
    <message>
        <source>Snapshot Disk</source>
        <translation>Диск снимков</translation>
    </message>
    <message>
        <source>Read Only Disk</source>
        <translation>Только чтение</translation>
    </message>
    <message>
        <source>Redundant Disk</source>
        <translation>Резервный диск</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Форматировать</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Partition</source>
        <translation>Разделить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>Read/Wirte</source>
        <translation>Чтение/запись</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>Только чтение</translation>
    </message>
    <message>
        <source>Redundant</source>
        <translation>Резервный</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>Unknow</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Норма</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
</context>
<context>
    <name>CRecordConfig</name>
    <message>
        <source>Redundancy</source>
        <translation>Резервирование</translation>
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
        <translation>Длительность записи</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>мин</translation>
    </message>
    <message>
        <source>PreRecord</source>
        <translation>Предзапись</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>с</translation>
    </message>
    <message>
        <source>record length can't empty</source>
        <translation>Длительность записи не может быть пустой</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Неделя</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Воскресенье</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Понедельник</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Вторник</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Среда</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Четверг</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Пятница</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Суббота</translation>
    </message>
    <message>
        <source>All days</source>
        <translation>Все дни</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Обычная</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>Детектор</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Тревога</translation>
    </message>
    <message>
        <source>TimeSection1</source>
        <translation>Период 1</translation>
    </message>
    <message>
        <source>TimeSection2</source>
        <translation>Период 2</translation>
    </message>
    <message>
        <source>TimeSection3</source>
        <translation>Период 3</translation>
    </message>
    <message>
        <source>TimeSection4</source>
        <translation>Период 4</translation>
    </message>
    <message>
        <source>TimeSection5</source>
        <translation>Период 5</translation>
    </message>
    <message>
        <source>TimeSection6</source>
        <translation>Период 6</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Ручной</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CSnapConfig</name>
    <message>
        <source>Pre Snap</source>
        <translation>Предснимки</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>снимков</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Неделя</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Воскресенье</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Понедельник</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Вторник</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Среда</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Четверг</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Пятница</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Суббота</translation>
    </message>
    <message>
        <source>All days</source>
        <translation>Все дни</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Обычная</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>Детектор</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Тревога</translation>
    </message>
    <message>
        <source>TimeSection1</source>
        <translation>Период 1</translation>
    </message>
    <message>
        <source>TimeSection2</source>
        <translation>Период 2</translation>
    </message>
    <message>
        <source>TimeSection3</source>
        <translation>Период 3</translation>
    </message>
    <message>
        <source>TimeSection4</source>
        <translation>Период 4</translation>
    </message>
    <message>
        <source>TimeSection5</source>
        <translation>Период 5</translation>
    </message>
    <message>
        <source>TimeSection6</source>
        <translation>Период 6</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Ручной</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CResumeDefaultConfig</name>
    <message>
        <source>Please select the items you want to restore default!</source>
        <translation>Выберите, какие настройки сбросить!</translation>
    </message>
    <message>
        <source>All Default</source>
        <translation>Все настройки</translation>
    </message>
    <message>
        <source>General Config</source>
        <translation>Общие настройки</translation>
    </message>
    <message>
        <source>Encode Config</source>
        <translation>Кодирование</translation>
    </message>
    <message>
        <source>Record Config</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Alarm Config</source>
        <translation>Настройки тревог</translation>
    </message>
    <message>
        <source>Network Config</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Network Service</source>
        <translation>Сетевые службы</translation>
    </message>
    <message>
        <source>Display Config</source>
        <translation>Отображение</translation>
    </message>
    <message>
        <source>User Manager</source>
        <translation>Пользователи</translation>
    </message>
    <message>
        <source>Common Config</source>
        <translation>Основные</translation>
    </message>
    <message>
        <source>Camera Parameter</source>
        <translation>Параметры камеры</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CVToolBtnPanel</name>
    <message>
        <source>Split</source>
        <translation>Разделить</translation>
    </message>
    <message>
        <source>Maximize Window</source>
        <translation>Развернуть окно</translation>
    </message>
    <message>
        <source>Save View</source>
        <translation>Сохранить вид</translation>
    </message>
    <message>
        <source>Tour</source>
        <translation>Обход</translation>
    </message>
</context>
<context>
    <name>CLoginPrompt</name>
    <message>
        <source>Login</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Пользователь</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
</context>
<context>
    <name>CRealPlayWidget</name>
    <message>
        <source>The selected window shows no live video: click the camera&apos;s window, then use PTZ</source>
        <translation>В выбранном окне нет живого видео: щёлкните окно камеры, затем управляйте PTZ</translation>
    </message>
    <message>
        <source>Toggle</source>
        <translation>Показать/скрыть</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>Are you sure to restart device:</source>
        <translation>Перезагрузить устройство:</translation>
    </message>
    <message>
        <source>No tour has been set yet, go to set?</source>
        <translation>Обход ещё не задан. Перейти к настройке?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>View is added success</source>
        <translation>Вид успешно добавлен</translation>
    </message>
    <message>
        <source>Edd view error,no video</source>
        <translation>Ошибка добавления вида, нет видео</translation>
    </message>
    <message>
        <source>Edd view error,name is exist</source>
        <translation>Ошибка добавления вида, имя уже существует</translation>
    </message>
    <message>
        <source>Read view info error</source>
        <translation>Ошибка чтения вида</translation>
    </message>
</context>
<context>
    <name>CUserAuthorityWidget</name>
    <message>
        <source>Select All</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>User Rights</source>
        <translation>Права пользователя</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Authority</source>
        <translation>Право</translation>
    </message>
    <message>
        <source>MonitorProj</source>
        <translation>Проекты наблюдения</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>PTZ</translation>
    </message>
    <message>
        <source>DeviceConfig</source>
        <translation>Настройки устройств</translation>
    </message>
    <message>
        <source>DeviceManger</source>
        <translation>Диспетчер устройств</translation>
    </message>
    <message>
        <source>ClientLog</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>AlarmConfig</source>
        <translation>Настройки тревог</translation>
    </message>
    <message>
        <source>Emap</source>
        <translation>Карта</translation>
    </message>
    <message>
        <source>ClientConfig</source>
        <translation>Настройки клиента</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
</context>
<context>
    <name>CUserInfoWidget</name>
    <message>
        <source>Confirm:</source>
        <translation>Подтверждение:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>the user was exist</source>
        <translation>Такой пользователь уже есть</translation>
    </message>
    <message>
        <source>User edit error!</source>
        <translation>Ошибка изменения пользователя!</translation>
    </message>
    <message>
        <source>Input username please!</source>
        <translation>Введите имя пользователя!</translation>
    </message>
    <message>
        <source>Two input password inconsistency!</source>
        <translation>Пароли не совпадают!</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>Удалить пользователя</translation>
    </message>
    <message>
        <source>Current User</source>
        <translation>Текущий пользователь</translation>
    </message>
    <message>
        <source>User name cannot begin or end with a blank!</source>
        <translation>Имя пользователя не может начинаться или заканчиваться пробелом!</translation>
    </message>
    <message>
        <source>the user list did not store the change</source>
        <translation>список пользователей не сохранил изменение</translation>
    </message>
    <message>
        <source>User name cannot contain / or \ and cannot be . or ..!</source>
        <translation>Имя пользователя не может содержать / или \ и не может быть . или ..!</translation>
    </message>
    <message>
        <source>The user logged in now cannot be renamed!</source>
        <translation>Пользователя, который сейчас вошёл в систему, нельзя переименовать!</translation>
    </message>
</context>
<context>
    <name>CUserPower</name>
    <message>
        <source>No Power!</source>
        <translation>Нет прав!</translation>
    </message>
</context>
<context>
    <name>CUserListWidget</name>
    <message>
        <source>User List</source>
        <translation>Список пользователей</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>The user &quot;%1&quot; is removed. Their recordings, pictures, downloads, logs and settings are kept in this folder:
%2
Their device list with the device passwords is not kept.</source>
        <translation>Пользователь «%1» удалён. Его записи, снимки, загрузки, журналы и настройки сохранены в этой папке:
%2
Его список устройств с паролями устройств не сохранён.</translation>
    </message>
</context>
<context>
    <name>CTourConfigWidget</name>
    <message>
        <source>Config Tour List</source>
        <translation>Список обходов</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
</context>
<context>
    <name>CTourNodeWidget</name>
    <message>
        <source>Edit Tour</source>
        <translation>Изменить обход</translation>
    </message>
    <message>
        <source>Delete Tour</source>
        <translation>Удалить обход</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>Показ</translation>
    </message>
    <message>
        <source>S</source>
        <translation>с</translation>
    </message>
</context>
<context>
    <name>CTourProjectConfig</name>
    <message>
        <source>Save And Continue</source>
        <translation>Сохранить и продолжить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message>
        <source>StayTime:</source>
        <translation>Время показа:</translation>
    </message>
    <message>
        <source>(Seconds)</source>
        <translation>(секунд)</translation>
    </message>
    <message>
        <source>Main Stream</source>
        <translation>Основной поток</translation>
    </message>
    <message>
        <source>Sub Stream</source>
        <translation>Дополнительный поток</translation>
    </message>
    <message>
        <source>Unbinding Channel</source>
        <translation>Канал не назначен</translation>
    </message>
    <message>
        <source>Device No Longer Listed</source>
        <translation>Устройства больше нет в списке</translation>
    </message>
    <message>
        <source>Device no longer listed in windows: %1</source>
        <translation>Устройства больше нет в списке, окна: %1</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Проект</translation>
    </message>
    <message>
        <source>Channel has been binded!</source>
        <translation>Канал уже назначен!</translation>
    </message>
    <message>
        <source>Save Failed!</source>
        <translation>Не удалось сохранить!</translation>
    </message>
    <message>
        <source>Tour Config</source>
        <translation>Настройки обхода</translation>
    </message>
</context>
<context>
    <name>CAreaSelect</name>
    <message>
        <source>Area Selection Setting</source>
        <translation>Настройки области выбора</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбрано</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CAlarmPeriod</name>
    <message>
        <source>Start Hour</source>
        <translation>Час начала</translation>
    </message>
    <message>
        <source>Start Minute</source>
        <translation>Минута начала</translation>
    </message>
    <message>
        <source>End Hour</source>
        <translation>Час окончания</translation>
    </message>
    <message>
        <source>End Minute</source>
        <translation>Минута окончания</translation>
    </message>
    <message>
        <source>Period %1</source>
        <translation>Период %1</translation>
    </message>
    <message>
        <source>Time Period Setting</source>
        <translation>Настройки периода</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Неделя</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Воскресенье</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Понедельник</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Вторник</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Среда</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Четверг</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Пятница</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Суббота</translation>
    </message>
    <message>
        <source>All days</source>
        <translation>Все дни</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is 0 at hour 24: %2 became 0</source>
        <translation>Поле «%1» равно 0 при часе 24: %2 заменено на 0</translation>
    </message>
    <message>
        <source>%1 (minute %2 became 0)</source>
        <translation>%1 (минута %2 заменена на 0)</translation>
    </message>
</context>
<context>
    <name>CAlarmInputConfig</name>
    <message>
        <source>AlarmType</source>
        <translation>Тип тревоги</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Normal Close</source>
        <translation>Нормально замкнут</translation>
    </message>
    <message>
        <source>Normal Open</source>
        <translation>Нормально разомкнут</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Настроить</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Интервал</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>сек.</translation>
    </message>
    <message>
        <source>MobileMsg</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>MultiMedia</source>
        <translation>Мультимедиа</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Local Alarm</source>
        <translation>Локальная тревога</translation>
    </message>
    <message>
        <source>IPC Alarm</source>
        <translation>Тревога IP-камеры</translation>
    </message>
    <message>
        <source>AlarmOut</source>
        <translation>Тревожный выход</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>Tour</source>
        <translation>Обход</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <source>PTZ Activation</source>
        <translation>Действие PTZ</translation>
    </message>
    <message>
        <source>Show Message</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>Send Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Phone Report</source>
        <translation>Звонок</translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation>Зуммер</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Write Log</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Предустановка</translation>
    </message>
    <message>
        <source>Cruise</source>
        <translation>Круиз</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Шаблон</translation>
    </message>
</context>
<context>
    <name>CEMapView</name>
    <message>
        <source>Enter the edit mode</source>
        <translation>Режим правки</translation>
    </message>
    <message>
        <source>Cancel the editor</source>
        <translation>Выйти из правки</translation>
    </message>
    <message>
        <source>Add Map</source>
        <translation>Добавить карту</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Not edit mode are not allowed to drag and drop the device</source>
        <translation>Перетаскивать устройства можно только в режиме правки</translation>
    </message>
    <message>
        <source>Channel has been placed!</source>
        <translation>Канал уже размещён!</translation>
    </message>
</context>
<context>
    <name>CEMapWidget</name>
    <message>
        <source>Maps</source>
        <translation>Карты</translation>
    </message>
    <message>
        <source>All Channels</source>
        <translation>Все каналы</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Add Map</source>
        <translation>Добавить карту</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>The map file is damaged: no map can be added!</source>
        <translation>Файл карт повреждён: добавить карту нельзя!</translation>
    </message>
    <message>
        <source>FileName Error or File is Exist!</source>
        <translation>Недопустимое имя или файл уже существует!</translation>
    </message>
</context>
<context>
    <name>CEditMapSources</name>
    <message>
        <source>Picture</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The path of picture is empty!</source>
        <translation>Не указан путь к изображению!</translation>
    </message>
    <message>
        <source>The name of picture is empty!</source>
        <translation>Не указано имя карты!</translation>
    </message>
</context>
<context>
    <name>CMapDocument</name>
    <message>
        <source>The map file could not be saved!</source>
        <translation>Не удалось сохранить файл карт!</translation>
    </message>
</context>
<context>
    <name>CMapLabelItem</name>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
</context>
<context>
    <name>CMapScene</name>
    <message>
        <source>Load picture from %1 false!</source>
        <translation>Не удалось загрузить изображение %1!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Map</source>
        <translation>Карта</translation>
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
        <translation>Облако</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Эл. почта</translation>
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
        <translation>Включить DHCP</translation>
    </message>
    <message>
        <source>Enable High Speed Download</source>
        <translation>Включить скоростную загрузку</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Интерфейс</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>Submask</source>
        <translation>Маска подсети</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Шлюз</translation>
    </message>
    <message>
        <source>Primary DNS</source>
        <translation>Основной DNS</translation>
    </message>
    <message>
        <source>Secondary DNS</source>
        <translation>Дополнительный DNS</translation>
    </message>
    <message>
        <source>TCP Port</source>
        <translation>TCP-порт</translation>
    </message>
    <message>
        <source>Http Port</source>
        <translation>HTTP-порт</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC-адрес</translation>
    </message>
    <message>
        <source>Network Transmission Policy</source>
        <translation>Политика передачи</translation>
    </message>
    <message>
        <source>Wired Interface</source>
        <translation>Проводной интерфейс</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>Адаптивная</translation>
    </message>
    <message>
        <source>QualityPre</source>
        <translation>Приоритет качества</translation>
    </message>
    <message>
        <source>FluencyPre</source>
        <translation>Приоритет плавности</translation>
    </message>
    <message>
        <source>TransMission</source>
        <translation>Передача</translation>
    </message>
</context>
<context>
    <name>CNetDASConfig</name>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>SerialNO</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>Server Address</source>
        <translation>Адрес сервера</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>Порт сервера</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
</context>
<context>
    <name>CNetRQCloudConfig</name>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>MTU</source>
        <translation>MTU</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>байт</translation>
    </message>
</context>
<context>
    <name>CNetEmailConfig</name>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <source>This Server Need Safe Connection</source>
        <translation>Сервер требует защищённое соединение</translation>
    </message>
    <message>
        <source>SMTP Server</source>
        <translation>SMTP-сервер</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Sendor</source>
        <translation>Отправитель</translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation>Получатель</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Проверка...</translation>
    </message>
    <message>
        <source>Checking Failed!</source>
        <translation>Проверка не удалась!</translation>
    </message>
    <message>
        <source>Test Success!</source>
        <translation>Проверка успешна!</translation>
    </message>
    <message>
        <source>Connect Server Failed!</source>
        <translation>Не удалось подключиться к серверу!</translation>
    </message>
</context>
<context>
    <name>CNetFTPConfig</name>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>Анонимный вход</translation>
    </message>
    <message>
        <source>Server Address</source>
        <translation>Адрес сервера</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>Порт сервера</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Max File Len</source>
        <translation>Макс. размер файла</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>МБ</translation>
    </message>
    <message>
        <source>Remote Path</source>
        <translation>Удалённый путь</translation>
    </message>
</context>
<context>
    <name>CNETDDNSConfig</name>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>DDNS Type</source>
        <translation>Тип DDNS</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>Домен</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
</context>
<context>
    <name>CNetPPOEConfig</name>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP-адрес</translation>
    </message>
</context>
<context>
    <name>CNetRTSPConfig</name>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
</context>
<context>
    <name>CCameraParamConfig</name>
    <message>
        <source>OFF</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>мс</translation>
    </message>
    <message>
        <source>Exposure Mode</source>
        <translation>Экспозиция</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Multicolor</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>BlackWhite</source>
        <translation>Ч/Б</translation>
    </message>
    <message>
        <source>Indoor</source>
        <translation>В помещ.</translation>
    </message>
    <message>
        <source>Outdoor</source>
        <translation>Улица</translation>
    </message>
    <message>
        <source>Style1</source>
        <translation>Стиль1</translation>
    </message>
    <message>
        <source>Style2</source>
        <translation>Стиль2</translation>
    </message>
    <message>
        <source>Style3</source>
        <translation>Стиль3</translation>
    </message>
    <message>
        <source>SyncSwitch</source>
        <translation>Синхронно</translation>
    </message>
    <message>
        <source>AutoSwitch</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Day/Night Mode</source>
        <translation>День/ночь</translation>
    </message>
    <message>
        <source>Scene Mode</source>
        <translation>Сцена</translation>
    </message>
    <message>
        <source>Video Profile</source>
        <translation>Профиль видео</translation>
    </message>
    <message>
        <source>Day NT Level</source>
        <translation>Шумодав днём</translation>
    </message>
    <message>
        <source>Night NT Level</source>
        <translation>Шумодав ночью</translation>
    </message>
    <message>
        <source>AGC</source>
        <translation>АРУ</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>Предел</translation>
    </message>
    <message>
        <source>Wide Dynamic</source>
        <translation>WDR</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Низкая</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Средняя</translation>
    </message>
    <message>
        <source>Strong</source>
        <translation>Сильная</translation>
    </message>
    <message>
        <source>Slow shutter</source>
        <translation>Медл. затвор</translation>
    </message>
    <message>
        <source>AE Reference</source>
        <translation>Уровень АЭ</translation>
    </message>
    <message>
        <source>(Default 50)</source>
        <translation>(по умолч. 50)</translation>
    </message>
    <message>
        <source>DNC Threshold</source>
        <translation>Порог день/ночь</translation>
    </message>
    <message>
        <source>AE Sensitivity</source>
        <translation>Чувств. АЭ</translation>
    </message>
    <message>
        <source>IR_CUT</source>
        <translation>ИК-фильтр</translation>
    </message>
    <message>
        <source>Backlight</source>
        <translation>Засветка</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>Зеркало</translation>
    </message>
    <message>
        <source>Anti flashing</source>
        <translation>Антимерцание</translation>
    </message>
    <message>
        <source>Auto Iris</source>
        <translation>Автоирис</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>Переворот</translation>
    </message>
    <message>
        <source>IR Swap</source>
        <translation>ИК-смена</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>HandOper</source>
        <translation>Ручн</translation>
    </message>
</context>
<context>
    <name>CDSTSettingDlg</name>
    <message>
        <source>January</source>
        <translation>Январь</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Февраль</translation>
    </message>
    <message>
        <source>March</source>
        <translation>Март</translation>
    </message>
    <message>
        <source>April</source>
        <translation>Апрель</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Май</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Июнь</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Июль</translation>
    </message>
    <message>
        <source>August</source>
        <translation>Август</translation>
    </message>
    <message>
        <source>September</source>
        <translation>Сентябрь</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Октябрь</translation>
    </message>
    <message>
        <source>November</source>
        <translation>Ноябрь</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Декабрь</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Первая</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>Вторая</translation>
    </message>
    <message>
        <source>Third</source>
        <translation>Третья</translation>
    </message>
    <message>
        <source>Fourth</source>
        <translation>Четвёртая</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Последняя</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Воскресенье</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Понедельник</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Вторник</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Среда</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Четверг</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Пятница</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Суббота</translation>
    </message>
    <message>
        <source>DST Setting</source>
        <translation>Летнее время</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Неделя</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CPTZConfig</name>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Нечёт</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Чёт</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Маркер</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Пробел</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Протокол</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>Data Bits</source>
        <translation>Биты данных</translation>
    </message>
    <message>
        <source>Stop Bits</source>
        <translation>Стоп-биты</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Чётность</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CSystemConfig</name>
    <message>
        <source>YYMMDD</source>
        <translation>ГГММДД</translation>
    </message>
    <message>
        <source>MMDDYY</source>
        <translation>ММДДГГ</translation>
    </message>
    <message>
        <source>DDMMYY</source>
        <translation>ДДММГГ</translation>
    </message>
    <message>
        <source>24H</source>
        <translation>24 ч</translation>
    </message>
    <message>
        <source>12H</source>
        <translation>12 ч</translation>
    </message>
    <message>
        <source>StopRecord</source>
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>OverWrite</source>
        <translation>Перезапись</translation>
    </message>
    <message>
        <source>TimeZone</source>
        <translation>Часовой пояс</translation>
    </message>
    <message>
        <source>System Time</source>
        <translation>Системное время</translation>
    </message>
    <message>
        <source>DST</source>
        <translation>Летнее время</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Настроить</translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation>Формат даты</translation>
    </message>
    <message>
        <source>Date Separator</source>
        <translation>Разделитель даты</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Формат времени</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Operation When Disk Full</source>
        <translation>Если диск заполнен</translation>
    </message>
    <message>
        <source>Video Standard</source>
        <translation>Видеостандарт</translation>
    </message>
    <message>
        <source>Standby Time</source>
        <translation>Время ожидания</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>мин</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>[UTC-12:00]</source>
        <translation>[UTC-12:00]</translation>
    </message>
    <message>
        <source>[UTC-11:00]</source>
        <translation>[UTC-11:00]</translation>
    </message>
    <message>
        <source>[UTC-10:00]</source>
        <translation>[UTC-10:00]</translation>
    </message>
    <message>
        <source>[UTC-09:00]</source>
        <translation>[UTC-09:00]</translation>
    </message>
    <message>
        <source>[UTC-08:00]</source>
        <translation>[UTC-08:00]</translation>
    </message>
    <message>
        <source>[UTC-07:00]</source>
        <translation>[UTC-07:00]</translation>
    </message>
    <message>
        <source>[UTC-06:00]</source>
        <translation>[UTC-06:00]</translation>
    </message>
    <message>
        <source>[UTC-05:00]</source>
        <translation>[UTC-05:00]</translation>
    </message>
    <message>
        <source>[UTC-04:00]</source>
        <translation>[UTC-04:00]</translation>
    </message>
    <message>
        <source>[UTC-03:30]</source>
        <translation>[UTC-03:30]</translation>
    </message>
    <message>
        <source>[UTC-02:00]</source>
        <translation>[UTC-02:00]</translation>
    </message>
    <message>
        <source>[UTC-01:00]</source>
        <translation>[UTC-01:00]</translation>
    </message>
    <message>
        <source>[UTC+00:00]</source>
        <translation>[UTC+00:00]</translation>
    </message>
    <message>
        <source>[UTC+01:00]</source>
        <translation>[UTC+01:00]</translation>
    </message>
    <message>
        <source>[UTC+02:00]</source>
        <translation>[UTC+02:00]</translation>
    </message>
    <message>
        <source>[UTC+03:00]</source>
        <translation>[UTC+03:00]</translation>
    </message>
    <message>
        <source>[UTC+03:30]</source>
        <translation>[UTC+03:30]</translation>
    </message>
    <message>
        <source>[UTC+04:00]</source>
        <translation>[UTC+04:00]</translation>
    </message>
    <message>
        <source>[UTC+04:30]</source>
        <translation>[UTC+04:30]</translation>
    </message>
    <message>
        <source>[UTC+05:00]</source>
        <translation>[UTC+05:00]</translation>
    </message>
    <message>
        <source>[UTC+05:30]</source>
        <translation>[UTC+05:30]</translation>
    </message>
    <message>
        <source>[UTC+05:45]</source>
        <translation>[UTC+05:45]</translation>
    </message>
    <message>
        <source>[UTC+06:00]</source>
        <translation>[UTC+06:00]</translation>
    </message>
    <message>
        <source>[UTC+06:30]</source>
        <translation>[UTC+06:30]</translation>
    </message>
    <message>
        <source>[UTC+07:00]</source>
        <translation>[UTC+07:00]</translation>
    </message>
    <message>
        <source>[UTC+08:00]</source>
        <translation>[UTC+08:00]</translation>
    </message>
    <message>
        <source>[UTC+09:00]</source>
        <translation>[UTC+09:00]</translation>
    </message>
    <message>
        <source>[UTC+09:30]</source>
        <translation>[UTC+09:30]</translation>
    </message>
    <message>
        <source>[UTC+10:00]</source>
        <translation>[UTC+10:00]</translation>
    </message>
    <message>
        <source>[UTC+11:00]</source>
        <translation>[UTC+11:00]</translation>
    </message>
    <message>
        <source>[UTC+12:00]</source>
        <translation>[UTC+12:00]</translation>
    </message>
    <message>
        <source>[UTC+13:00]</source>
        <translation>[UTC+13:00]</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английский</translation>
    </message>
    <message>
        <source>SimpChinese</source>
        <translation>Китайский (упрощённый)</translation>
    </message>
    <message>
        <source>TradChinese</source>
        <translation>Китайский (традиционный)</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Итальянский</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Испанский</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Японский</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Французский</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Немецкий</translation>
    </message>
    <message>
        <source>Portugal</source>
        <translation>Португальский</translation>
    </message>
    <message>
        <source>Turkey</source>
        <translation>Турецкий</translation>
    </message>
    <message>
        <source>Poland</source>
        <translation>Польский</translation>
    </message>
    <message>
        <source>Romanian</source>
        <translation>Румынский</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>Венгерский</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>Финский</translation>
    </message>
    <message>
        <source>Estonian</source>
        <translation>Эстонский</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Корейский</translation>
    </message>
    <message>
        <source>Farsi</source>
        <translation>Персидский</translation>
    </message>
    <message>
        <source>Dansk</source>
        <translation>Датский</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Тайский</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Греческий</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Вьетнамский</translation>
    </message>
    <message>
        <source>Ukrainian</source>
        <translation>Украинский</translation>
    </message>
    <message>
        <source>Brazilian</source>
        <translation>Бразильский</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Иврит</translation>
    </message>
    <message>
        <source>Indonesian</source>
        <translation>Индонезийский</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Арабский</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>Шведский</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Чешский</translation>
    </message>
    <message>
        <source>Bulgarian</source>
        <translation>Болгарский</translation>
    </message>
    <message>
        <source>Slovakia</source>
        <translation>Словацкий</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Нидерландский</translation>
    </message>
</context>
<context>
    <name>CSystemVersion</name>
    <message>
        <source>Disabled</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>Detecting DNS</source>
        <translation>Проверка DNS</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Подключение</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Cloud ID</source>
        <translation>Облачный ID</translation>
    </message>
    <message>
        <source>Build Time</source>
        <translation>Дата сборки</translation>
    </message>
    <message>
        <source>Run Status</source>
        <translation>Время работы</translation>
    </message>
    <message>
        <source>Record Channels</source>
        <translation>Каналы записи</translation>
    </message>
    <message>
        <source>Alarm In Channels</source>
        <translation>Тревожные входы</translation>
    </message>
    <message>
        <source>Alarm Out Channels</source>
        <translation>Тревожные выходы</translation>
    </message>
    <message>
        <source>Nat Status</source>
        <translation>Состояние NAT</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>CVDVideoLoss</name>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Настроить</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>сек.</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>AlarmOut</source>
        <translation>Тревожный выход</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>Tour</source>
        <translation>Обход</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <source>PTZ Activation</source>
        <translation>Действие PTZ</translation>
    </message>
    <message>
        <source>Show Message</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>Send Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Phone Report</source>
        <translation>Звонок</translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation>Зуммер</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Write Log</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Предустановка</translation>
    </message>
    <message>
        <source>Cruise</source>
        <translation>Круиз</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Шаблон</translation>
    </message>
</context>
<context>
    <name>CVDBlindDetect</name>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Настроить</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>сек.</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>AlarmOut</source>
        <translation>Тревожный выход</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>Tour</source>
        <translation>Обход</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <source>PTZ Activation</source>
        <translation>Действие PTZ</translation>
    </message>
    <message>
        <source>Show Message</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>Send Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Phone Report</source>
        <translation>Звонок</translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation>Зуммер</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Write Log</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Предустановка</translation>
    </message>
    <message>
        <source>Cruise</source>
        <translation>Круиз</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Шаблон</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Чувствительность</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Минимальная</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Низкая</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Средняя</translation>
    </message>
    <message>
        <source>Higher</source>
        <translation>Высокая</translation>
    </message>
    <message>
        <source>Very High</source>
        <translation>Очень высокая</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Максимальная</translation>
    </message>
</context>
<context>
    <name>CVideoDetectConfig</name>
    <message>
        <source>Camera Masking</source>
        <translation>Закрытие камеры</translation>
    </message>
    <message>
        <source>Video Loss</source>
        <translation>Потеря видео</translation>
    </message>
    <message>
        <source>Motion Detect</source>
        <translation>Детектор движения</translation>
    </message>
</context>
<context>
    <name>CVDMotionDetect</name>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Настроить</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>сек.</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>AlarmOut</source>
        <translation>Тревожный выход</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Снимок</translation>
    </message>
    <message>
        <source>Tour</source>
        <translation>Обход</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <source>PTZ Activation</source>
        <translation>Действие PTZ</translation>
    </message>
    <message>
        <source>Show Message</source>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>Send Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Phone Report</source>
        <translation>Звонок</translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation>Зуммер</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Write Log</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Предустановка</translation>
    </message>
    <message>
        <source>Cruise</source>
        <translation>Круиз</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Шаблон</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Чувствительность</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Минимальная</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Низкая</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Средняя</translation>
    </message>
    <message>
        <source>Higher</source>
        <translation>Высокая</translation>
    </message>
    <message>
        <source>Very High</source>
        <translation>Очень высокая</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Максимальная</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Область</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Интервал</translation>
    </message>
</context>
<context>
    <name>CAlarmOutputConfig</name>
    <message>
        <source>AlarmMode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Ручной</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CUserManagerAddGroup</name>
    <message>
        <source>Add Group Success!</source>
        <translation>Группа добавлена!</translation>
    </message>
    <message>
        <source>Add Group Failed!</source>
        <translation>Не удалось добавить группу!</translation>
    </message>
    <message>
        <source>Unknown Error!</source>
        <translation>Неизвестная ошибка!</translation>
    </message>
    <message>
        <source>The User is Existing!</source>
        <translation>Пользователь уже существует!</translation>
    </message>
    <message>
        <source>This Group is Existing!</source>
        <translation>Группа уже существует!</translation>
    </message>
    <message>
        <source>The User is not Existing!</source>
        <translation>Пользователь не существует!</translation>
    </message>
    <message>
        <source>The Password is Error!</source>
        <translation>Неверный пароль!</translation>
    </message>
    <message>
        <source>The User is Reserved!</source>
        <translation>Пользователь защищён!</translation>
    </message>
    <message>
        <source>Modify Group Success!</source>
        <translation>Группа изменена!</translation>
    </message>
    <message>
        <source>Modify Group Failed!</source>
        <translation>Не удалось изменить группу!</translation>
    </message>
    <message>
        <source>CUserManagerAddGroup</source>
        <translation>CUserManagerAddGroup</translation>
    </message>
    <message>
        <source>GroupName</source>
        <translation>Имя группы</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>SelectAll</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Authority</source>
        <translation>Право</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CUserManagerAddUser</name>
    <message>
        <source>Add User Success!</source>
        <translation>Пользователь добавлен!</translation>
    </message>
    <message>
        <source>Add User Failed!</source>
        <translation>Не удалось добавить пользователя!</translation>
    </message>
    <message>
        <source>Unknown Error!</source>
        <translation>Неизвестная ошибка!</translation>
    </message>
    <message>
        <source>The User is Existing!</source>
        <translation>Пользователь уже существует!</translation>
    </message>
    <message>
        <source>This Group is Existing!</source>
        <translation>Группа уже существует!</translation>
    </message>
    <message>
        <source>The User is not Existing!</source>
        <translation>Пользователь не существует!</translation>
    </message>
    <message>
        <source>The Password is Error!</source>
        <translation>Неверный пароль!</translation>
    </message>
    <message>
        <source>The User is Reserved!</source>
        <translation>Пользователь защищён!</translation>
    </message>
    <message>
        <source>CUserManagerAddUser</source>
        <translation>CUserManagerAddUser</translation>
    </message>
    <message>
        <source>Sharable</source>
        <translation>Общий доступ</translation>
    </message>
    <message>
        <source>SelectAll</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>UserPassword</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>ConfirmPassword</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Authority</source>
        <translation>Право</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The Password is not the same with the Confirm Password !</source>
        <translation>Пароль и подтверждение не совпадают!</translation>
    </message>
</context>
<context>
    <name>CUserManagerConfig</name>
    <message>
        <source>Delete User Success!</source>
        <translation>Пользователь удалён!</translation>
    </message>
    <message>
        <source>Delete User Failed!</source>
        <translation>Не удалось удалить пользователя!</translation>
    </message>
    <message>
        <source>User Manager</source>
        <translation>Пользователи</translation>
    </message>
    <message>
        <source>ModUser</source>
        <translation>Изм. польз.</translation>
    </message>
    <message>
        <source>ModGroup</source>
        <translation>Изм. группу</translation>
    </message>
    <message>
        <source>ModPassword</source>
        <translation>Изм. пароль</translation>
    </message>
    <message>
        <source>AddUser</source>
        <translation>Доб. польз.</translation>
    </message>
    <message>
        <source>AddGroup</source>
        <translation>Доб. группу</translation>
    </message>
    <message>
        <source>DeleteUser</source>
        <translation>Удал. польз.</translation>
    </message>
    <message>
        <source>DeleteGroup</source>
        <translation>Удал. группу</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Пользователь</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The number of users isn't more than 60 !</source>
        <translation>Пользователей не может быть больше 60!</translation>
    </message>
    <message>
        <source>Add User Dlg</source>
        <translation>Добавление пользователя</translation>
    </message>
    <message>
        <source>The number of groups isn't more than 50 !</source>
        <translation>Групп не может быть больше 50!</translation>
    </message>
    <message>
        <source>Add Group Dlg</source>
        <translation>Добавление группы</translation>
    </message>
    <message>
        <source>Modify User Dlg</source>
        <translation>Изменение пользователя</translation>
    </message>
    <message>
        <source>Modify Group Dlg</source>
        <translation>Изменение группы</translation>
    </message>
    <message>
        <source>Modify Password Dlg</source>
        <translation>Смена пароля</translation>
    </message>
    <message>
        <source>Delete Group Dlg</source>
        <translation>Удаление группы</translation>
    </message>
    <message>
        <source>Please Select One User!</source>
        <translation>Выберите пользователя!</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>Удалить пользователя</translation>
    </message>
    <message>
        <source>Are you sure to delete this User?</source>
        <translation>Удалить этого пользователя?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Учётные записи</translation>
    </message>
    <message>
        <source>AlarmConfig</source>
        <translation>Настройки тревог</translation>
    </message>
    <message>
        <source>AlarmIO</source>
        <translation>Тревожные входы/выходы</translation>
    </message>
    <message>
        <source>AutoMaintain</source>
        <translation>Автообслуживание</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Резервное копирование</translation>
    </message>
    <message>
        <source>ChannelTitle</source>
        <translation>Названия каналов</translation>
    </message>
    <message>
        <source>CommConfig</source>
        <translation>Настройки порта</translation>
    </message>
    <message>
        <source>CtrlPanel</source>
        <translation>Панель управления</translation>
    </message>
    <message>
        <source>DefaultConfig</source>
        <translation>Сброс настроек</translation>
    </message>
    <message>
        <source>DelLog</source>
        <translation>Удаление журнала</translation>
    </message>
    <message>
        <source>EncodeConfig</source>
        <translation>Настройки кодирования</translation>
    </message>
    <message>
        <source>GeneralConfig</source>
        <translation>Общие настройки</translation>
    </message>
    <message>
        <source>ModifyLanguage</source>
        <translation>Смена языка</translation>
    </message>
    <message>
        <source>ModifyVideoMode</source>
        <translation>Смена видеорежима</translation>
    </message>
    <message>
        <source>Monitor_01</source>
        <translation>Наблюдение_01</translation>
    </message>
    <message>
        <source>Monitor_02</source>
        <translation>Наблюдение_02</translation>
    </message>
    <message>
        <source>Monitor_03</source>
        <translation>Наблюдение_03</translation>
    </message>
    <message>
        <source>Monitor_04</source>
        <translation>Наблюдение_04</translation>
    </message>
    <message>
        <source>Monitor_05</source>
        <translation>Наблюдение_05</translation>
    </message>
    <message>
        <source>Monitor_06</source>
        <translation>Наблюдение_06</translation>
    </message>
    <message>
        <source>Monitor_07</source>
        <translation>Наблюдение_07</translation>
    </message>
    <message>
        <source>Monitor_08</source>
        <translation>Наблюдение_08</translation>
    </message>
    <message>
        <source>Monitor_09</source>
        <translation>Наблюдение_09</translation>
    </message>
    <message>
        <source>Monitor_10</source>
        <translation>Наблюдение_10</translation>
    </message>
    <message>
        <source>Monitor_11</source>
        <translation>Наблюдение_11</translation>
    </message>
    <message>
        <source>Monitor_12</source>
        <translation>Наблюдение_12</translation>
    </message>
    <message>
        <source>Monitor_13</source>
        <translation>Наблюдение_13</translation>
    </message>
    <message>
        <source>Monitor_14</source>
        <translation>Наблюдение_14</translation>
    </message>
    <message>
        <source>Monitor_15</source>
        <translation>Наблюдение_15</translation>
    </message>
    <message>
        <source>Monitor_16</source>
        <translation>Наблюдение_16</translation>
    </message>
    <message>
        <source>Monitor_17</source>
        <translation>Наблюдение_17</translation>
    </message>
    <message>
        <source>Monitor_18</source>
        <translation>Наблюдение_18</translation>
    </message>
    <message>
        <source>Monitor_19</source>
        <translation>Наблюдение_19</translation>
    </message>
    <message>
        <source>Monitor_20</source>
        <translation>Наблюдение_20</translation>
    </message>
    <message>
        <source>Monitor_21</source>
        <translation>Наблюдение_21</translation>
    </message>
    <message>
        <source>Monitor_22</source>
        <translation>Наблюдение_22</translation>
    </message>
    <message>
        <source>Monitor_23</source>
        <translation>Наблюдение_23</translation>
    </message>
    <message>
        <source>Monitor_24</source>
        <translation>Наблюдение_24</translation>
    </message>
    <message>
        <source>Monitor_25</source>
        <translation>Наблюдение_25</translation>
    </message>
    <message>
        <source>Monitor_26</source>
        <translation>Наблюдение_26</translation>
    </message>
    <message>
        <source>Monitor_27</source>
        <translation>Наблюдение_27</translation>
    </message>
    <message>
        <source>Monitor_28</source>
        <translation>Наблюдение_28</translation>
    </message>
    <message>
        <source>Monitor_29</source>
        <translation>Наблюдение_29</translation>
    </message>
    <message>
        <source>Monitor_30</source>
        <translation>Наблюдение_30</translation>
    </message>
    <message>
        <source>Monitor_31</source>
        <translation>Наблюдение_31</translation>
    </message>
    <message>
        <source>Monitor_32</source>
        <translation>Наблюдение_32</translation>
    </message>
    <message>
        <source>NetConfig</source>
        <translation>Настройки сети</translation>
    </message>
    <message>
        <source>OutputConfig</source>
        <translation>Настройки вывода</translation>
    </message>
    <message>
        <source>PTZControl</source>
        <translation>Управление PTZ</translation>
    </message>
    <message>
        <source>PtzConfig</source>
        <translation>Настройки PTZ</translation>
    </message>
    <message>
        <source>QueryLog</source>
        <translation>Просмотр журнала</translation>
    </message>
    <message>
        <source>TourConfig</source>
        <translation>Настройки обхода</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>RecordConfig</source>
        <translation>Настройки записи</translation>
    </message>
    <message>
        <source>Replay_01</source>
        <translation>Воспроизведение_01</translation>
    </message>
    <message>
        <source>Replay_02</source>
        <translation>Воспроизведение_02</translation>
    </message>
    <message>
        <source>Replay_03</source>
        <translation>Воспроизведение_03</translation>
    </message>
    <message>
        <source>Replay_04</source>
        <translation>Воспроизведение_04</translation>
    </message>
    <message>
        <source>Replay_05</source>
        <translation>Воспроизведение_05</translation>
    </message>
    <message>
        <source>Replay_06</source>
        <translation>Воспроизведение_06</translation>
    </message>
    <message>
        <source>Replay_07</source>
        <translation>Воспроизведение_07</translation>
    </message>
    <message>
        <source>Replay_08</source>
        <translation>Воспроизведение_08</translation>
    </message>
    <message>
        <source>Replay_09</source>
        <translation>Воспроизведение_09</translation>
    </message>
    <message>
        <source>Replay_10</source>
        <translation>Воспроизведение_10</translation>
    </message>
    <message>
        <source>Replay_11</source>
        <translation>Воспроизведение_11</translation>
    </message>
    <message>
        <source>Replay_12</source>
        <translation>Воспроизведение_12</translation>
    </message>
    <message>
        <source>Replay_13</source>
        <translation>Воспроизведение_13</translation>
    </message>
    <message>
        <source>Replay_14</source>
        <translation>Воспроизведение_14</translation>
    </message>
    <message>
        <source>Replay_15</source>
        <translation>Воспроизведение_15</translation>
    </message>
    <message>
        <source>Replay_17</source>
        <translation>Воспроизведение_17</translation>
    </message>
    <message>
        <source>Replay_18</source>
        <translation>Воспроизведение_18</translation>
    </message>
    <message>
        <source>Replay_19</source>
        <translation>Воспроизведение_19</translation>
    </message>
    <message>
        <source>Replay_20</source>
        <translation>Воспроизведение_20</translation>
    </message>
    <message>
        <source>Replay_16</source>
        <translation>Воспроизведение_16</translation>
    </message>
    <message>
        <source>Replay_21</source>
        <translation>Воспроизведение_21</translation>
    </message>
    <message>
        <source>Replay_22</source>
        <translation>Воспроизведение_22</translation>
    </message>
    <message>
        <source>Replay_23</source>
        <translation>Воспроизведение_23</translation>
    </message>
    <message>
        <source>Replay_24</source>
        <translation>Воспроизведение_24</translation>
    </message>
    <message>
        <source>Replay_25</source>
        <translation>Воспроизведение_25</translation>
    </message>
    <message>
        <source>Replay_26</source>
        <translation>Воспроизведение_26</translation>
    </message>
    <message>
        <source>Replay_27</source>
        <translation>Воспроизведение_27</translation>
    </message>
    <message>
        <source>Replay_28</source>
        <translation>Воспроизведение_28</translation>
    </message>
    <message>
        <source>Replay_29</source>
        <translation>Воспроизведение_29</translation>
    </message>
    <message>
        <source>Replay_30</source>
        <translation>Воспроизведение_30</translation>
    </message>
    <message>
        <source>Replay_31</source>
        <translation>Воспроизведение_31</translation>
    </message>
    <message>
        <source>Replay_32</source>
        <translation>Воспроизведение_32</translation>
    </message>
    <message>
        <source>ShutDown</source>
        <translation>Выключение</translation>
    </message>
    <message>
        <source>StorageManager</source>
        <translation>Управление хранилищем</translation>
    </message>
    <message>
        <source>SysInfo</source>
        <translation>Сведения о системе</translation>
    </message>
    <message>
        <source>SysUpgrade</source>
        <translation>Обновление системы</translation>
    </message>
    <message>
        <source>Talk_01</source>
        <translation>Разговор_01</translation>
    </message>
    <message>
        <source>VideoConfig</source>
        <translation>Настройки видео</translation>
    </message>
    <message>
        <source>IPCCamera</source>
        <translation>IP-камеры</translation>
    </message>
    <message>
        <source>DigitalManager</source>
        <translation>Цифровые каналы</translation>
    </message>
    <message>
        <source>ColorConfig</source>
        <translation>Настройки цвета</translation>
    </message>
    <message>
        <source>TVadjustConfig</source>
        <translation>Настройки ТВ-выхода</translation>
    </message>
    <message>
        <source>AlarmOutConfig</source>
        <translation>Тревожные выходы</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>Наблюдение</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <source>ImExport</source>
        <translation>Импорт/экспорт</translation>
    </message>
</context>
<context>
    <name>CUserManagerDeleteGroup</name>
    <message>
        <source>Delete Group Success!</source>
        <translation>Группа удалена!</translation>
    </message>
    <message>
        <source>Delete Group Failed!</source>
        <translation>Не удалось удалить группу!</translation>
    </message>
    <message>
        <source>This Group is not existing!</source>
        <translation>Группа не существует!</translation>
    </message>
    <message>
        <source>It exists Users in this Group!</source>
        <translation>В группе есть пользователи!</translation>
    </message>
    <message>
        <source>CUserManagerDeleteGroup</source>
        <translation>CUserManagerDeleteGroup</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>GroupName</source>
        <translation>Имя группы</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CUserManagerModifyPassword</name>
    <message>
        <source>Modify Password Success!</source>
        <translation>Пароль изменён!</translation>
    </message>
    <message>
        <source>Modify Password Failed!</source>
        <translation>Не удалось изменить пароль!</translation>
    </message>
    <message>
        <source>Unknown Error!</source>
        <translation>Неизвестная ошибка!</translation>
    </message>
    <message>
        <source>The User is Existing!</source>
        <translation>Пользователь уже существует!</translation>
    </message>
    <message>
        <source>This Group is Existing!</source>
        <translation>Группа уже существует!</translation>
    </message>
    <message>
        <source>The User is not Existing!</source>
        <translation>Пользователь не существует!</translation>
    </message>
    <message>
        <source>The Password is Error!</source>
        <translation>Неверный пароль!</translation>
    </message>
    <message>
        <source>The User is Reserved!</source>
        <translation>Пользователь защищён!</translation>
    </message>
    <message>
        <source>CUserManagerModifyPassword</source>
        <translation>CUserManagerModifyPassword</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Старый пароль</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Новый пароль</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The New Password is not the same with the Confirm Password !</source>
        <translation>Новый пароль и подтверждение не совпадают!</translation>
    </message>
</context>
<context>
    <name>CUserManagerModifyUser</name>
    <message>
        <source>Modify User Success!</source>
        <translation>Пользователь изменён!</translation>
    </message>
    <message>
        <source>Modify User Failed!</source>
        <translation>Не удалось изменить пользователя!</translation>
    </message>
    <message>
        <source>Unknown Error!</source>
        <translation>Неизвестная ошибка!</translation>
    </message>
    <message>
        <source>The User is Existing!</source>
        <translation>Пользователь уже существует!</translation>
    </message>
    <message>
        <source>This Group is Existing!</source>
        <translation>Группа уже существует!</translation>
    </message>
    <message>
        <source>The User is not Existing!</source>
        <translation>Пользователь не существует!</translation>
    </message>
    <message>
        <source>The Password is Error!</source>
        <translation>Неверный пароль!</translation>
    </message>
    <message>
        <source>The User is Reserved!</source>
        <translation>Пользователь защищён!</translation>
    </message>
    <message>
        <source>CUserManagerModifyUser</source>
        <translation>CUserManagerModifyUser</translation>
    </message>
    <message>
        <source>Sharable</source>
        <translation>Общий доступ</translation>
    </message>
    <message>
        <source>SelectAll</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Authority</source>
        <translation>Право</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>CExceptionHandling</name>
    <message>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Lower Limit</source>
        <translation>Нижний предел</translation>
    </message>
    <message>
        <source>Screen Tip</source>
        <translation>Подсказка</translation>
    </message>
    <message>
        <source>Buzzer</source>
        <translation>Зуммер</translation>
    </message>
    <message>
        <source>WriteLog</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>Send Email</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Phone Report</source>
        <translation>Звонок</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Storage Device Not Exist</source>
        <translation>Нет накопителя</translation>
    </message>
    <message>
        <source>Storage Space Lack Alarm</source>
        <translation>Мало места</translation>
    </message>
    <message>
        <source>Storage Failure</source>
        <translation>Сбой накопителя</translation>
    </message>
    <message>
        <source>IP Conflict</source>
        <translation>Конфликт IP</translation>
    </message>
    <message>
        <source>Network Abort</source>
        <translation>Обрыв сети</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
</context>
<context>
    <name>CMainTab</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>CTitleBar</name>
    <message>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Развернуть</translation>
    </message>
    <message>
        <source>Restore Down</source>
        <translation>Свернуть в окно</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>CFieldLimits</name>
    <message>
        <source>From %1 to %2</source>
        <translation>От %1 до %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is empty: enter it, or clear &quot;%2&quot;</source>
        <translation>Поле «%1» пустое: заполните его или снимите флажок «%2»</translation>
    </message>
</context>
<context>
    <name>CFieldNames</name>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>CPTZButtons</name>
    <message>
        <source>Up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>Up Right</source>
        <translation>Вверх и вправо</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Вправо</translation>
    </message>
    <message>
        <source>Down Right</source>
        <translation>Вниз и вправо</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>Down Left</source>
        <translation>Вниз и влево</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Влево</translation>
    </message>
    <message>
        <source>Up Left</source>
        <translation>Вверх и влево</translation>
    </message>
</context>
<context>
    <name>CThumbnail</name>
    <message>
        <source>Overview</source>
        <translation>Обзор карты</translation>
    </message>
</context>
<context>
    <name>ContralPanel</name>
    <message>
        <source>Up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Влево</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Вправо</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Масштаб</translation>
    </message>
</context>
<context>
    <name>CSectionOrder</name>
    <message>
        <source>%1 ends at %2, before it starts at %3</source>
        <translation>%1 заканчивается в %2, раньше, чем начинается в %3</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>Канал %1</translation>
    </message>
</context>
<context>
    <name>CFieldChecks</name>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Invalid value in &quot;%1&quot;</source>
        <translation>Недопустимое значение в поле «%1»</translation>
    </message>
    <message>
        <source>The lower limit of &quot;%1&quot; is above its upper limit</source>
        <translation>Нижний предел поля «%1» больше верхнего</translation>
    </message>
</context>
<context>
    <name>CAddressField</name>
    <message>
        <source>&quot;%1&quot; takes an address of four numbers from 0 to 255</source>
        <translation>Поле «%1» принимает адрес из четырёх чисел от 0 до 255</translation>
    </message>
    <message>
        <source>&quot;%1&quot; takes an address of four numbers from 0 to 255 or a host name: parts of 1 to 63 Latin letters, digits and hyphens between dots, none starting or ending with a hyphen, the first two not both numbers, %2 characters at most</source>
        <translation>Поле «%1» принимает адрес из четырёх чисел от 0 до 255 или имя узла: части от 1 до 63 латинских букв, цифр и дефисов между точками, без дефиса в начале и в конце, первые две — не обе числа, не длиннее %2 символов</translation>
    </message>
    <message>
        <source>&quot;%1&quot; shows %2, not what was typed: type an address of four numbers from 0 to 255</source>
        <translation>Поле «%1» показывает %2, а не то, что было введено: введите адрес из четырёх чисел от 0 до 255</translation>
    </message>
    <message>
        <source>&quot;%1&quot; shows %2, not what was typed: type a host name or an address of four numbers from 0 to 255</source>
        <translation>Поле «%1» показывает %2, а не то, что было введено: введите имя узла или адрес из четырёх чисел от 0 до 255</translation>
    </message>
</context>
<context>
    <name>CNumberRange</name>
    <message>
        <source>&quot;%1&quot; takes a number from %2 to %3</source>
        <translation>Поле «%1» принимает число от %2 до %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; shows %2, not what was typed: type a number from %3 to %4</source>
        <translation>Поле «%1» показывает %2, а не то, что было введено: введите число от %3 до %4</translation>
    </message>
    <message>
        <source>&quot;%1&quot; takes a number from %2 to %3: %4 became %5</source>
        <translation>Поле «%1» принимает число от %2 до %3: %4 заменено на %5</translation>
    </message>
</context>
<context>
    <name>CTextFieldLimit</name>
    <message>
        <source>At most %1 bytes: one for each Latin letter, digit or sign, two to four for any other character</source>
        <translation>Не более %1 байт: латинская буква, цифра или знак занимает один байт, любой другой символ — от двух до четырёх</translation>
    </message>
    <message>
        <source>&quot;%1&quot; takes at most %2 bytes</source>
        <translation>Поле «%1» вмещает не более %2 байт</translation>
    </message>
    <message>
        <source>At most %1 characters and %2 bytes: one byte for each Latin letter, digit or sign, two to four for any other character</source>
        <translation>Не более %1 символов и %2 байт: латинская буква, цифра или знак занимает один байт, любой другой символ — от двух до четырёх</translation>
    </message>
    <message>
        <source>&quot;%1&quot; takes at most %2 characters and %3 bytes</source>
        <translation>Поле «%1» вмещает не более %2 символов и %3 байт</translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation>Не более %1 символов</translation>
    </message>
    <message>
        <source>&quot;%1&quot; takes at most %2 characters</source>
        <translation>Поле «%1» вмещает не более %2 символов</translation>
    </message>
</context>
<context>
    <name>CItemDeviceNameDelegate</name>
    <message>
        <source>Device Name</source>
        <translation>Имя устройства</translation>
    </message>
</context>
</TS>
