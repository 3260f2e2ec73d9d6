; Installer of Fribo for Windows, in German. makensis -DVERSION=1.0 -DQUELLE=<folder with
; Fribo.exe, Fribo-Auswertung.exe, LIZENZ.txt, LIESMICH.txt> -DAUSGABE=<setup .exe> fribo.nsi
;
; Installs for the current user without admin rights, or for all users with them (the page
; asks; /CurrentUser or /AllUsers on the command line). /S installs silently.
; /KLASSENORDNER=\\server\klassen\4a sets the class folder: the start menu entries start the
; programs there, since Fribo keeps sieger.txt in its working folder.

; A 64-bit installer, as the programs are: it runs where they run (and under a 64-bit Wine).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define PRODUKT "Fribo"
!define UNINSTALL_SCHLUESSEL "Software\Microsoft\Windows\CurrentVersion\Uninstall\Fribo"
!define EINSTELLUNGEN_SCHLUESSEL "Software\Fribo\Installation"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Fribo"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${EINSTELLUNGEN_SCHLUESSEL}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "Modus"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${EINSTELLUNGEN_SCHLUESSEL}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "Ordner"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include nsDialogs.nsh

Name "${PRODUKT} ${VERSION}"
OutFile "${AUSGABE}"
BrandingText "${PRODUKT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUKT}"
VIAddVersionKey /LANG=1031 "FileDescription" "Installation von ${PRODUKT}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "GNU General Public License"

!define MUI_ICON "${QUELLE}\Fribo.ico"
!define MUI_UNICON "${QUELLE}\Fribo.ico"
!define MUI_ABORTWARNING

Var Klassenordner
Var KlassenordnerFeld

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${QUELLE}\LIZENZ.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
Page custom KlassenordnerSeite KlassenordnerSeiteVerlassen
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LIESMICH.txt"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "German"

Function .onInit
  !insertmacro MULTIUSER_INIT
  ; /KLASSENORDNER=<folder>; without it the folder of the last installation, else "Fribo" in
  ; the documents (for all users: the public documents).
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/KLASSENORDNER=" $Klassenordner
  ${If} ${Errors}
  ${OrIf} $Klassenordner == ""
    ReadRegStr $Klassenordner SHCTX "${EINSTELLUNGEN_SCHLUESSEL}" "Klassenordner"
  ${EndIf}
  ${If} $Klassenordner == ""
    StrCpy $Klassenordner "$DOCUMENTS\Fribo"
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Function KlassenordnerSeite
  !insertmacro MUI_HEADER_TEXT "Klassenordner" "Der Ordner, in dem Fribo die Rangliste sieger.txt führt."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 36u "Fribo und Fribo Auswertung starten aus dem Startmenü in diesem Ordner. Für eine gemeinsame Rangliste der Klasse wählen Sie einen Ordner im Netz, zum Beispiel \\server\klassen\4a oder Z:\4a."
  Pop $0
  ${NSD_CreateDirRequest} 0 42u 75% 12u "$Klassenordner"
  Pop $KlassenordnerFeld
  ${NSD_CreateBrowseButton} 77% 41u 23% 14u "Durchsuchen…"
  Pop $0
  ${NSD_OnClick} $0 KlassenordnerWaehlen
  nsDialogs::Show
FunctionEnd

Function KlassenordnerWaehlen
  ${NSD_GetText} $KlassenordnerFeld $0
  nsDialogs::SelectFolderDialog "Klassenordner wählen" "$0"
  Pop $0
  ${If} $0 != error
    ${NSD_SetText} $KlassenordnerFeld "$0"
  ${EndIf}
FunctionEnd

Function KlassenordnerSeiteVerlassen
  ${NSD_GetText} $KlassenordnerFeld $Klassenordner
  ${If} $Klassenordner == ""
    MessageBox MB_ICONEXCLAMATION "Bitte geben Sie einen Klassenordner an."
    Abort
  ${EndIf}
FunctionEnd

Section "Fribo" Programme
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${QUELLE}\Fribo.exe"
  File "${QUELLE}\Fribo-Auswertung.exe"
  File "${QUELLE}\LIZENZ.txt"
  File "${QUELLE}\LIESMICH.txt"
  WriteUninstaller "$INSTDIR\Deinstallieren.exe"

  ; The class folder is made when it is missing and may be reached; a share that is not there
  ; yet (installed before the network drive is mapped) is still taken as it is.
  CreateDirectory "$Klassenordner"
  WriteRegStr SHCTX "${EINSTELLUNGEN_SCHLUESSEL}" "Klassenordner" "$Klassenordner"

  ; The shortcuts' working folder is the output path when they are made.
  SetOutPath "$Klassenordner"
  CreateShortCut "$SMPROGRAMS\Fribo.lnk" "$INSTDIR\Fribo.exe" "" "$INSTDIR\Fribo.exe" 0 \
    SW_SHOWNORMAL "" "Rechentrainer Fribo"
  CreateShortCut "$SMPROGRAMS\Fribo Auswertung.lnk" "$INSTDIR\Fribo-Auswertung.exe" \
    '"$Klassenordner\sieger.txt"' "$INSTDIR\Fribo-Auswertung.exe" 0 SW_SHOWNORMAL "" \
    "Fribo Auswertung: alle Ergebnisse der Klasse"
  SetOutPath "$INSTDIR"

  WriteRegStr SHCTX "${UNINSTALL_SCHLUESSEL}" "DisplayName" "${PRODUKT}"
  WriteRegStr SHCTX "${UNINSTALL_SCHLUESSEL}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_SCHLUESSEL}" "DisplayIcon" "$INSTDIR\Fribo.exe"
  WriteRegStr SHCTX "${UNINSTALL_SCHLUESSEL}" "Publisher" "Fribo"
  WriteRegStr SHCTX "${UNINSTALL_SCHLUESSEL}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_SCHLUESSEL}" "UninstallString" '"$INSTDIR\Deinstallieren.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_SCHLUESSEL}" "QuietUninstallString" '"$INSTDIR\Deinstallieren.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_SCHLUESSEL}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_SCHLUESSEL}" "NoRepair" 1
  WriteRegStr SHCTX "${EINSTELLUNGEN_SCHLUESSEL}" "Modus" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${EINSTELLUNGEN_SCHLUESSEL}" "Ordner" "$INSTDIR"
SectionEnd

; The class folder and its sieger.txt stay: they hold the class's results.
Section "Uninstall"
  Delete "$SMPROGRAMS\Fribo.lnk"
  Delete "$SMPROGRAMS\Fribo Auswertung.lnk"
  Delete "$INSTDIR\Fribo.exe"
  Delete "$INSTDIR\Fribo-Auswertung.exe"
  Delete "$INSTDIR\LIZENZ.txt"
  Delete "$INSTDIR\LIESMICH.txt"
  Delete "$INSTDIR\Deinstallieren.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_SCHLUESSEL}"
  DeleteRegKey SHCTX "${EINSTELLUNGEN_SCHLUESSEL}"
  DeleteRegKey /ifempty SHCTX "Software\Fribo"
SectionEnd
