/* The program's style sheet. Colour names (#StaticText, #SkinWindowBack ...) are replaced by the
   values of the skin's skin.xml and @skinpath by the skin's folder before the sheet is set. */

QWidget {
    color: #StaticText;
    font-size: 12px;
}

QDialog, QMainWindow, #MainWindow, #HomeWidget, #CLoginDlg, #LoginDlg, #CAboutDialog,
#CWizardDlg, #CWaitingWidget, #CaptureDlg, #DeviceEditDlg, #PeriodSettingDlg,
#CDSTSettingDlg, #UserAuthorityDlg, #CEditMapSources, #CEMapWidget, #SystemConfigWidget,
#UserManageWidget, #DeviceConfigPanel, #CSystemVersion, #CPTZConfig, #CNETDDNSConfig,
#CNetFTPConfig, #CDiskConfig, #CRecordConfig, #CSnapConfig, #CEncodeOverlayConfig,
#CResumeDefaultConfig, #CAlarmOutputConfig, #CModifyIPWidget {
    background-color: #SkinWindowBack;
}

#AlarmConfigWidget, #AlarmGlobal, #BasicConfig, #ItemOperationWidget, #CBottomWidget {
    background: transparent;
}

#Licence, #ButtonPannelTip {
    color: #SkinMutedText;
}

/* The program's message box paints its plate in the skin's window colour, as Qt's standard boxes
   lie on the skin's dialog colour: the texts of both keep the skin's text colour. */
#MessageBoxPanel {
    background-color: #SkinWindowBack;
}

/* A long message scrolls on the box's plate. */
#MessageBoxText, #MessageBoxText > #qt_scrollarea_viewport {
    background: transparent;
}

/* A field whose value was refused, marked until the operator edits it. */
QLineEdit[refused="true"] {
    border: 1px solid #SkinFieldRefused;
}

/* The map's pan and zoom pad lies on the map view: its pictures are the skin's, drawn in its ink. */
#ContralPanel QToolButton {
    border: 1px solid #Border;
    border-radius: 4px;
}

#ContralPanel QToolButton:pressed {
    border-style: inset;
}

#ContralPanel QSlider::groove:vertical {
    width: 10px;
    background-image: url(@skinpath/icons/map_groove.png);
    margin: 3px;
}

#ContralPanel QSlider::handle:vertical {
    border-image: url(@skinpath/icons/map_block.png);
    width: 20px;
    height: 9px;
    margin: 0px -3px;
}

#msgboxex_icon_label, #DesktopInfoForwordMovie {
    background: transparent;
    border: none;
}

/* The desktop alarm tip floats over other programs: a light plate in every skin, so that its
   black and red count reads; its picture is drawn on the same plate. */
#DesktopInfoTipWidget {
    background-color: #SkinTipBack;
}

#DesktopInfoLabel {
    background: transparent;
    color: black;
    font-family: Arial;
    font-size: 28pt;
    font-weight: bold;
    padding: 0 6px 0 0;
}

/* The cover of a busy page or table dims what is behind its animation */
#PageDisabledForword {
    background-color: rgba(16, 24, 32, 96);
}

#PageDisabledForwordPic {
    background: transparent;
}

/* The wizard, its countdown and the about box keep an edge where no window manager frames them */
#CWizardDlg, #CWaitingWidget, #CAboutDialog {
    border: 1px solid #Border;
}

/* The login dialog's register link keeps its own blue: a light plate lets it read in every skin */
#labelRegister {
    background-color: #TitleTextColor;
    border-radius: 3px;
    padding: 0px 4px;
}

/* Title bars and the main tab bar */
#DlgTitleBar, #MainTabBar {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #TitleBackBegin, stop:1 #TitleBackEnd);
    color: #TitleTextColor;
}

#DlgTitleBar QLabel, #MainTabBar QLabel {
    color: #TitleTextColor;
    background: transparent;
}

/* The frame window of a frameless dialog paints its own header */
CWindow {
    background-color: #SkinWindowBack;
}

#SysMin, #SysMax, #BtnAbout, #BtnHidenTabs, #BtnSkin, #BtnUpdate {
    background: transparent;
    border: none;
    border-radius: 2px;
}

/* A light veil keeps the light pictures readable on the title gradient of every skin */
#SysMin:hover, #SysMax:hover, #BtnAbout:hover, #BtnHidenTabs:hover, #BtnSkin:hover,
#BtnUpdate:hover {
    background-color: rgba(255, 255, 255, 50);
}

#MainTab {
    background: transparent;
}

/* The about button is text on the title gradient */
#BtnAbout {
    color: #TitleTextColor;
    padding: 2px 6px;
}

#MainTop {
    border: none;
    background: transparent;
}

/* The licence line covers the window's border as the pages above it do. */
#Licence {
    background-color: #SkinWindowBack;
    padding: 3px 6px;
    font-size: 11px;
}

/* Every tab bar of the program, the main window's own included, shows its current tab one way:
   a bar of the skin's mark colour along its top, the page's colour that joins it to the page
   below and its title in the text colour. The other tabs stand lower in the tab colour with
   muted titles. */
QTabBar::tab, #MainTapButton {
    background-color: #SkinTabBack;
    color: #SkinMutedText;
    border: 1px solid #Border;
    border-top-left-radius: 4px;
    border-top-right-radius: 4px;
    margin-top: 3px;
}

QTabBar::tab:selected, #MainTapButton:checked {
    background-color: #SkinTabChecked;
    color: #StaticText;
    border-top: 3px solid #SkinTabMark;
    border-bottom-color: #SkinTabChecked;
    margin-top: 0px;
}

QTabBar::tab {
    padding: 6px 14px;
}

/* The page lies under the tab bar's last line: the current tab covers the page's edge there. */
QTabWidget::pane {
    border: 1px solid #Border;
    background-color: #SkinWindowBack;
    top: -1px;
}

/* The main tabs are plates on the title gradient: their pictures stay readable on them. */
#MainTapButton {
    border-color: #DarkBorder;
    border-bottom: none;
    padding: 2px 8px;
    margin-left: 1px;
    margin-right: 1px;
    min-width: 64px;
}

#MainTapButton:hover:!checked {
    border-color: #Border;
}

#TabCloseButton {
    border: none;
    border-radius: 10px;
    background: transparent;
    image: url(@skinpath/buttons/tab_close.png);
    padding: 2px;
}

#TabCloseButton:hover {
    background-color: #SkinPanelBack;
}

/* Buttons */
#CommonToolButton, #EnableToolButton, #ColorToolButton, #SoundToolButton,
#DeviceTreeTitleButton, #msgbox_buttonbox QPushButton, #CWaitingWidget QToolButton {
    background-color: #SkinButtonBack;
    color: #ButtonText;
    border: 1px solid #DarkBorder;
    border-radius: 3px;
    padding: 2px 6px;
    min-height: 20px;
}

#CommonToolButton:hover, #EnableToolButton:hover, #ColorToolButton:hover,
#SoundToolButton:hover, #DeviceTreeTitleButton:hover, #msgbox_buttonbox QPushButton:hover,
#CWaitingWidget QToolButton:hover {
    background-color: #SkinButtonHover;
}

#CommonToolButton:pressed, #EnableToolButton:pressed, #ColorToolButton:pressed,
#SoundToolButton:pressed, #DeviceTreeTitleButton:pressed, #CommonToolButton:checked,
#DeviceTreeTitleButton:checked, #msgbox_buttonbox QPushButton:pressed,
#CWaitingWidget QToolButton:pressed {
    background-color: #SkinButtonPressed;
}

/* A disabled button lies flat on the panel's colour: its text stays legible, muted */
#CommonToolButton:disabled, #EnableToolButton:disabled, #ColorToolButton:disabled,
#SoundToolButton:disabled {
    background-color: #SkinPanelBack;
    color: #SkinMutedText;
    border-color: #Border;
}

/* The alarm sounds' small browse and play buttons keep their size: the text takes the room */
#SoundToolButton {
    padding: 2px 1px;
}

/* The device pages' and their dialogs' Apply, OK, Cancel and "Setting" buttons, the region
   dialog's "Select All", the overlay page's "+" and the map dialog's push buttons keep the names
   the pages know them by: drawn as the command buttons, so that their text reads in every skin */
#toolButtonPeriodSetting, #toolButtoPeriodSetting, #toolButtonRegionSetting, #toolButtonSelectAll,
#toolButtonAddReginMask, #toolButtonApply, #toolButtonOK, #toolButtonCancel,
#toolButtonDSTSetting, #CEditMapSources QPushButton {
    background-color: #SkinButtonBack;
    color: #ButtonText;
    border: 1px solid #DarkBorder;
    border-radius: 3px;
    padding: 2px 4px;
}

#toolButtonPeriodSetting:hover, #toolButtoPeriodSetting:hover, #toolButtonRegionSetting:hover,
#toolButtonSelectAll:hover, #toolButtonAddReginMask:hover, #toolButtonApply:hover,
#toolButtonOK:hover, #toolButtonCancel:hover, #toolButtonDSTSetting:hover,
#CEditMapSources QPushButton:hover {
    background-color: #SkinButtonHover;
}

#toolButtonPeriodSetting:pressed, #toolButtoPeriodSetting:pressed,
#toolButtonRegionSetting:pressed, #toolButtonSelectAll:pressed, #toolButtonAddReginMask:pressed,
#toolButtonApply:pressed, #toolButtonOK:pressed, #toolButtonCancel:pressed,
#toolButtonDSTSetting:pressed, #CEditMapSources QPushButton:pressed {
    background-color: #SkinButtonPressed;
}

#toolButtonPeriodSetting:disabled, #toolButtoPeriodSetting:disabled,
#toolButtonRegionSetting:disabled, #toolButtonSelectAll:disabled,
#toolButtonAddReginMask:disabled, #toolButtonApply:disabled, #toolButtonOK:disabled,
#toolButtonCancel:disabled, #toolButtonDSTSetting:disabled, #CEditMapSources QPushButton:disabled {
    background-color: #SkinPanelBack;
    color: #SkinMutedText;
    border-color: #Border;
}

/* The overlay page's "+" keeps its 20 x 20: the sign takes the room */
#toolButtonAddReginMask {
    padding: 2px 1px;
}

/* Check boxes, the device tree's and the tables' boxes and radio buttons draw their marks in the
   skin's colours: the style's own marks take the text colour on a white box, which the midnight
   skin makes light on light, and its empty boxes in tables a dark outline on near-black */
QCheckBox::indicator, QRadioButton::indicator, #DeviceTreeFrame QTreeView::indicator,
QTableView::indicator {
    width: 12px;
    height: 12px;
    border: 1px solid #SkinMutedText;
    background-color: #SkinInputBack;
}

QCheckBox::indicator, #DeviceTreeFrame QTreeView::indicator, QTableView::indicator {
    border-radius: 2px;
}

QRadioButton::indicator {
    border-radius: 7px;
}

QCheckBox::indicator:checked, #DeviceTreeFrame QTreeView::indicator:checked,
QTableView::indicator:checked {
    image: url(@skinpath/icons/TreeCheck.png);
}

QCheckBox::indicator:indeterminate, #DeviceTreeFrame QTreeView::indicator:indeterminate,
QTableView::indicator:indeterminate {
    background-color: #SkinSelectionBack;
}

QRadioButton::indicator:checked {
    background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 #StaticText,
                                stop:0.45 #StaticText, stop:0.55 #SkinInputBack,
                                stop:1 #SkinInputBack);
}

QCheckBox::indicator:disabled, QRadioButton::indicator:disabled {
    border-color: #SkinButtonDisabled;
}

#CommonCheckButton, #checkBoxSelectAll {
    color: #StaticText;
    spacing: 6px;
}

#VToolBtn, #PannelButton, #UserButton, #AddUserButton, #AddTourNodeButton, #EditDeviceButton,
#CloudButton, #ButtonUserTag {
    background: transparent;
    border: 1px solid transparent;
    border-radius: 4px;
}

#VToolBtn:hover, #UserButton:hover, #AddUserButton:hover, #AddTourNodeButton:hover,
#EditDeviceButton:hover {
    border-color: #Border;
    background-color: #SkinPanelBack;
}

#AddUserButton {
    qproperty-icon: url(@skinpath/buttons/add_user.png);
    qproperty-iconSize: 64px 64px;
}

#AddTourNodeButton {
    qproperty-icon: url(@skinpath/buttons/add_tour.png);
    qproperty-iconSize: 64px 64px;
}

#VToolBtn:checked, #VToolBtn:pressed {
    border-color: #DarkBorder;
    background-color: #SkinSelectionBack;
}

#ToggleButton {
    background-color: #SkinPanelBack;
    border: none;
}

#ToggleButton:hover {
    background-color: #SkinSelectionBack;
}

/* Panels and group boxes */
#VToolBtnPanel, #VToolBtnPanelGroup, #ContralPanel, #TimeLinePanel {
    background-color: #SkinPanelBack;
    border: 1px solid #Border;
    border-radius: 4px;
}

/* A tour card's picture paints its own grey plate and lines: the skin only frames it */
#TourNodeWnd {
    background: transparent;
    border: 1px solid #Border;
}

/* The home page: each group of large buttons is one card */
#ButtonPannel {
    background: transparent;
    border: none;
}

#ButtonPanelGroup {
    background-color: #SkinPanelBack;
    border: 1px solid #Border;
    border-radius: 6px;
    margin-top: 22px;
    padding: 4px 16px 0 16px;
    font-size: 14px;
    font-weight: bold;
}

#ButtonPanelGroup::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 8px;
    padding: 0 4px 2px 4px;
    color: #StaticText;
}

#ButtonPannelTip {
    padding-left: 2px;
    font-size: 12px;
    font-weight: normal;
}

#PannelButton {
    color: #StaticText;
    font-size: 11px;
    font-weight: normal;
    padding: 0;
}

#PannelButton:hover {
    border-color: #Border;
    background-color: #SkinSelectionBack;
    color: #SkinSelectionText;
}

#PannelButton:pressed {
    border-color: #DarkBorder;
    background-color: #SkinSelectionBack;
}

/* A function the device does not offer reads dimmer than the ones it does, in every skin */
#PannelButton:disabled {
    color: #SkinMutedText;
}

#VToolBtnPanelGroup {
    border: none;
}

/* Device trees and tables */
#DeviceTreeFrame {
    background-color: #SkinPanelBack;
    border-right: 1px solid #Border;
}

/* The device tree's rows lie on the input colour; the current row takes the skin's selection. */
#DeviceTreeFrame QTreeView {
    background-color: #SkinInputBack;
    color: #StaticText;
    border: 1px solid #Border;
    selection-background-color: #SkinSelectionBack;
    selection-color: #SkinSelectionText;
}

#DeviceTreeWidget, #AddedDeviceTable, #SearchedDeviceTable, #ViewProjectTable,
#tableViewRight, #TabSearchRecord, #PlaybackSearchDevice, #PlaybackSearchLocal, #RecordListTable,
#tableViewDisk, #tableViewUser {
    background-color: #SkinInputBack;
    alternate-background-color: #SkinPanelBack;
    border: 1px solid #Border;
    selection-background-color: #SkinSelectionBack;
    selection-color: #SkinSelectionText;
}

/* The part of a header past its last section, and the corner where two headers meet */
QHeaderView, QTableView QTableCornerButton::section {
    background-color: #SkinPanelBack;
    border: none;
}

QHeaderView::section {
    background-color: #SkinPanelBack;
    color: #StaticText;
    border: none;
    border-right: 1px solid #Border;
    border-bottom: 1px solid #Border;
    padding: 4px;
}

QLineEdit, QComboBox, QSpinBox, QTimeEdit, QDateEdit, QDateTimeEdit {
    background-color: #SkinInputBack;
    color: #StaticText;
    border: 1px solid #Border;
    border-radius: 2px;
    padding: 1px 3px;
    selection-background-color: #SkinSelectionBack;
    selection-color: #SkinSelectionText;
}

QComboBox::drop-down {
    border: none;
    width: 18px;
}

QComboBox::down-arrow {
    image: url(@skinpath/buttons/combo_arrow.png);
    width: 12px;
    height: 12px;
}

/* The step buttons of number, date and time fields: the style's own arrows vanish under the
   fields' borders, leaving two lines */
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {
    subcontrol-origin: border;
    width: 16px;
    border: none;
    border-left: 1px solid #Border;
    background-color: #SkinPanelBack;
}

QAbstractSpinBox::up-button {
    subcontrol-position: top right;
    border-top-right-radius: 2px;
}

QAbstractSpinBox::down-button {
    subcontrol-position: bottom right;
    border-bottom-right-radius: 2px;
}

QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover {
    background-color: #SkinSelectionBack;
}

QAbstractSpinBox::up-arrow {
    image: url(@skinpath/buttons/spin_up.png);
    width: 10px;
    height: 10px;
}

QAbstractSpinBox::down-arrow {
    image: url(@skinpath/buttons/spin_down.png);
    width: 10px;
    height: 10px;
}

QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::up-arrow:off {
    image: url(@skinpath/buttons/spin_up_off.png);
}

QAbstractSpinBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:off {
    image: url(@skinpath/buttons/spin_down_off.png);
}

/* Every drop-down list in the skin's colours: the style's own list is light in every skin */
QComboBox QAbstractItemView {
    background-color: #SkinInputBack;
    color: #StaticText;
    border: 1px solid #Border;
    outline: none;
    selection-background-color: #SkinSelectionBack;
    selection-color: #SkinSelectionText;
}

/* A field the operator cannot change now (a value another choice decides) looks it. */
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled, QTimeEdit:disabled,
QDateEdit:disabled, QDateTimeEdit:disabled {
    background-color: #SkinPanelBack;
    color: #SkinMutedText;
}

/* The capture dialog: the picture in a dark well inside a framed box titled with its file */
#CaptureDlg #groupBoxPic {
    border: 1px solid #Border;
    border-radius: 3px;
    margin-top: 8px;
}

#CaptureDlg #groupBoxPic::title {
    subcontrol-origin: margin;
    left: 8px;
    padding: 0 4px;
}

#CaptureDlg #groupBoxPic > QWidget {
    background-color: #SkinVideoBack;
}

/* Menus (the tab bar's, the tray's) in the skin's colours */
QMenu {
    background-color: #SkinInputBack;
    color: #StaticText;
    border: 1px solid #Border;
    padding: 2px 0px;
}

QMenu::item {
    padding: 4px 20px 4px 24px;
}

QMenu::icon, QMenu::indicator {
    margin-left: 6px;
}

QMenu::item:selected {
    background-color: #SkinSelectionBack;
    color: #SkinSelectionText;
}

/* The file dialogs (picture and folder choices): their lists, buttons and fields in the skin's
   colours, as the style's own light ones held the skin's text colour */
QFileDialog QAbstractItemView {
    background-color: #SkinInputBack;
    color: #StaticText;
    selection-background-color: #SkinSelectionBack;
    selection-color: #SkinSelectionText;
}

/* The file dialog sets its own column widths, sized for English headers: a narrower padding
   keeps the longer ones of other languages whole */
QFileDialog QHeaderView::section {
    padding: 4px 2px;
}

QFileDialog QPushButton {
    background-color: #SkinButtonBack;
    color: #ButtonText;
    border: 1px solid #DarkBorder;
    border-radius: 3px;
    padding: 3px 12px;
    min-width: 60px;
}

QFileDialog QPushButton:hover {
    background-color: #SkinButtonHover;
}

QFileDialog QPushButton:pressed {
    background-color: #SkinButtonPressed;
}

QFileDialog QPushButton:disabled {
    background-color: #SkinPanelBack;
    color: #SkinMutedText;
    border-color: #Border;
}

QFileDialog QToolButton {
    background-color: #SkinPanelBack;
    border: 1px solid #Border;
    border-radius: 2px;
    padding: 1px;
}

QFileDialog QToolButton:hover, QFileDialog QToolButton:checked {
    background-color: #SkinSelectionBack;
}

/* Video windows and the PTZ and colour panels */
#CVideoWnd {
    background-color: #SkinVideoBack;
    border: 1px solid #DarkBorder;
}

/* A video window draws its own one-pixel border, grey or white when active. */
#CVideoWidget, #CSubWidget {
    background-color: #SkinVideoBack;
    border: none;
}

/* The side bar lies opaque over the first video window's picture: its ground is the video's. */
SideBar {
    background-color: #SkinVideoBack;
}

#PTZContralWidget, CColorControlWidget {
    background-color: #SkinPanelBack;
    border: 1px solid #Border;
}

#CColorControl {
    background: transparent;
}

#PTZContralWidget > CCommandButton {
    background-color: #SkinInputBack;
    border: 1px solid #Border;
}

#PTZContralWidget > CCommandButton:hover {
    border-color: #SkinButtonHover;
}

#PTZContralWidget > CCommandButton:pressed {
    background-color: #SkinSelectionBack;
}

/* The pad's picture draws the ring and its arrows; the masked sector buttons over it only
   light up under the mouse. */
QFrame#PtzButtons {
    background-color: transparent;
    background-image: url(@skinpath/image/ptz_pad.png);
    background-repeat: no-repeat;
    border: none;
}

CCommandButton#PtzButtons {
    background: transparent;
    border: none;
}

CCommandButton#PtzButtons:hover {
    background-color: #SkinPadHover;
}

CCommandButton#PtzButtons:pressed {
    background-color: #SkinPadPressed;
}

CCommandButton#PtzButtons:disabled {
    background: transparent;
}

/* Playback time panel */
#TimePanel {
    background-color: #SkinPanelBack;
}

/* The ruler lets the panel's strip show through; its date and labels fit the strip's lines. */
#TimeAxle {
    background: transparent;
    border: none;
    font-size: 10px;
}

/* The playback page's search tabs and the map page's tabs sit in narrow columns */
#TabSearchRecord QTabBar::tab {
    padding: 4px 8px;
}

#CEMapWidget QTabBar::tab {
    padding: 4px 6px;
}

/* The playback search spans: the whole time fits the narrow column */
#PlaybackSearchDevice QDateTimeEdit, #PlaybackSearchLocal QDateTimeEdit {
    padding: 1px 2px;
    font-size: 11px;
}

/* The alarm list's table in the skin's colours */
CAlarmInfoWidget QTableView {
    background-color: #SkinInputBack;
    border: 1px solid #Border;
}

/* The log page's tables in the skin's colours */
CLogInfoWidget QTableView {
    background-color: #SkinInputBack;
    border: 1px solid #Border;
}

/* The map page's trees in the skin's colours */
#CEMapWidget QTreeView {
    background-color: #SkinInputBack;
    color: #StaticText;
    border: 1px solid #Border;
    selection-background-color: #SkinSelectionBack;
    selection-color: #SkinSelectionText;
}

/* The map view, the margin around its picture included, in the trees' colour */
CEMapView {
    background-color: #SkinInputBack;
}

/* Scroll bars in the skin's colours: the platform's light bars stood out on the dark skin */
QScrollBar:horizontal {
    height: 12px;
    background-color: #SkinPanelBack;
    border: none;
}

QScrollBar:vertical {
    width: 12px;
    background-color: #SkinPanelBack;
    border: none;
}

QScrollBar::handle:horizontal {
    min-width: 24px;
    margin: 2px;
    border-radius: 4px;
    background-color: #SkinMutedText;
}

QScrollBar::handle:vertical {
    min-height: 24px;
    margin: 2px;
    border-radius: 4px;
    background-color: #SkinMutedText;
}

QScrollBar::add-line, QScrollBar::sub-line {
    width: 0px;
    height: 0px;
}

QScrollBar::add-page, QScrollBar::sub-page {
    background: none;
}
