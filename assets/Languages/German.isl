; Snipora: the interface texts in German. Windows-1252; one section per window, keys
; name a control and its property. "#13#10" is a line break in Ms_NotSaveName only.

[FrmVE3Zezeva]
Label28.Caption=>> Sprache
Label11.Caption=Snipora Version @PROJECT_VERSION@
RzBmpButton2.Hint=Minimieren
RzBmpButton1.Hint=Schließen
BtnPlayStart.Caption=&Abspielen
BtnStop.Caption=&Stopp
LabelStart.Caption=Startpunkt
LabelEnd.Caption=Endpunkt
ImageStart.Hint=Ziehen, um den Startpunkt zu setzen
ImageEnd.Hint=Ziehen, um den Endpunkt zu setzen
Label25.Caption=Wird geöffnet......
TabSheet2.Caption=Allgemein
TabSheet1.Caption=ID3v1-Tag
Label23.Caption=Dateigröße:
Label13.Caption=Kodierung:
Label14.Caption=Kanäle:
Label15.Caption=Abtastrate:
Label16.Caption=Bitrate:
Label17.Caption=Dauer:
RzCheckBox1.Caption=Hinzufügen
Label3.Caption=Titel:
Label4.Caption=Interpret:
Label5.Caption=Album:
Label9.Caption=Genre:
Label8.Caption=Titelnr.:
Label6.Caption=Jahr:
Label7.Caption=Kommentar:
Label12.Caption=MP3-Datei öffnen, die zwei Marker auf Anfang und Ende ziehen, dann den Ausschnitt speichern.
BtnOpenMp3.Caption=Öffnen
BtnSaveMp3.Caption=Speichern
BtnAbout.Caption=Info
OpenDialog1.Title=MP3-Datei öffnen
OpenDialog1.Filter=MP3-Dateien (*.mp3)|*.mp3
SaveDialog1.Title=MP3-Ausschnitt speichern
SaveDialog1.Filter=MP3-Dateien (*.mp3)|*.mp3
PM_English.Caption=English
PM_Spanish.Caption=Español
PM_German.Caption=Deutsch
PM_Italian.Caption=Italiano
PM_French.Caption=Français

[FrmPlayMsg]
RadioButton1.Caption=Ab dem Startpunkt abspielen
RadioButton2.Caption=Ab dem Endpunkt abspielen
RadioButton3.Caption=Ab der aktuellen Position abspielen
BtnOk.Caption=&OK
BtnCancel.Caption=&Abbrechen
BtnSysClose.Hint=Schließen

[FrmAbout]
RzLabel2.Caption=Kostenlose Version @PROJECT_VERSION@
BtnOk.Caption=&OK
BtnSysClose.Hint=Schließen

[Messages]
Ms_Opening=Wird geöffnet......
Ms_Waiting=Bitte warten......
Ms_Mono=Mono
Ms_Stereo=Stereo
Ms_Info=Hinweis
Ms_NotMP3=Dies ist keine MP3-Datei.
Ms_NotSaveName=Bitte einen anderen Dateinamen wählen. Der Ausschnitt kann nicht als seine eigene Quelldatei gespeichert werden:#13#10
Ms_Error=Fehler
Ms_NotSave=Die MP3-Datei konnte nicht gespeichert werden.
Ms_EmptySelection=Die Auswahl ist leer. Setzen Sie den Endpunkt hinter den Startpunkt, um einen Ausschnitt zu speichern.
Ms_TextNotInCodePage=Das Feld %s enthält Zeichen, die die Codepage des Tags nicht speichern kann. Mit „?“ an Stelle dieser Zeichen speichern?
Ms_CommentCut=Mit Titelnummer behält das Tag nur die ersten 28 Bytes des Kommentars, „%s“ würde also abgeschnitten. So speichern?
Ms_FailNoFileName=ist kein Dateiname
Ms_FailNoFolder=kann nicht angelegt werden: der Ordner %s existiert nicht
Ms_FailFolderNotWritable=kann nicht angelegt werden: der Ordner %s ist schreibgeschützt
Ms_FailNameTooLong=kann nicht angelegt werden: der Name ist zu lang
Ms_FailIsFolder=ist ein Ordner; bitte einen Dateinamen angeben
Ms_FailCharDevice=ist ein zeichenorientiertes Gerät, keine normale Datei; sie blieb unverändert
Ms_FailBlockDevice=ist ein blockorientiertes Gerät, keine normale Datei; sie blieb unverändert
Ms_FailFifo=ist eine FIFO, keine normale Datei; sie blieb unverändert
Ms_FailSocket=ist ein Socket, keine normale Datei; sie blieb unverändert
Ms_FailSpecialFile=ist eine Spezialdatei, keine normale Datei; sie blieb unverändert
Ms_FailWriteProtected=ist schreibgeschützt; sie blieb unverändert
Ms_FailMountPoint=ist ein Einhängepunkt und kann nicht ersetzt werden; sie blieb unverändert
Ms_FailCannotCreate=kann im Ordner %s nicht angelegt werden
Ms_FailCannotReplace=kann nicht ersetzt werden; sie blieb unverändert
Ms_FailWriteError=kann nicht geschrieben werden
Ms_FailReadError=kann nicht geschrieben werden: %s kann nicht gelesen werden
Ms_FailSameFile=ist die Eingabedatei; bitte einen anderen Namen wählen
Ms_FailDeletedFile=bezeichnet eine gelöschte Datei; es wurde nichts geschrieben
Ms_FailSourceGone=kann nicht geschrieben werden: %s ist nicht mehr vorhanden
Ms_FailNotMp3=kann nicht geschrieben werden: keine MP3-Datei geöffnet
Ms_FailNoAudio=nicht geschrieben: der Bereich enthält kein Audio
Ms_FailRefused=nicht geschrieben: %s
Ms_FailOpen=kann nicht gelesen werden
Ms_FailPlay=kann nicht abgespielt werden
