; Snipora: the interface texts in English. Windows-1252; one section per window, keys
; name a control and its property. "#13#10" is a line break in Ms_NotSaveName only.

[FrmVE3Zezeva]
Label28.Caption=>> Language
Label11.Caption=Snipora version @PROJECT_VERSION@
RzBmpButton2.Hint=Minimize
RzBmpButton1.Hint=Close
BtnPlayStart.Caption=&Play
BtnStop.Caption=&Stop
LabelStart.Caption=Start point
LabelEnd.Caption=End point
ImageStart.Hint=Drag to set the start point
ImageEnd.Hint=Drag to set the end point
Label25.Caption=Opening......
TabSheet2.Caption=General
TabSheet1.Caption=ID3v1 tag
Label23.Caption=File size:
Label13.Caption=Encoding:
Label14.Caption=Channels:
Label15.Caption=Sample rate:
Label16.Caption=Bitrate:
Label17.Caption=Length:
RzCheckBox1.Caption=Include
Label3.Caption=Title:
Label4.Caption=Artist:
Label5.Caption=Album:
Label9.Caption=Genre:
Label8.Caption=Track:
Label6.Caption=Year:
Label7.Caption=Comment:
Label12.Caption=Open an MP3 file, drag the two markers to the start and the end, then save the new MP3 file.
BtnOpenMp3.Caption=Open
BtnSaveMp3.Caption=Save As
BtnAbout.Caption=About
OpenDialog1.Title=Open MP3 file
OpenDialog1.Filter=MP3 files (*.mp3)|*.mp3
SaveDialog1.Title=Save MP3 clip
SaveDialog1.Filter=MP3 files (*.mp3)|*.mp3
PM_English.Caption=English
PM_Spanish.Caption=Español
PM_German.Caption=Deutsch
PM_Italian.Caption=Italiano
PM_French.Caption=Français

[FrmPlayMsg]
RadioButton1.Caption=Play from the start point
RadioButton2.Caption=Play from the end point
RadioButton3.Caption=Play from the current position
BtnOk.Caption=&OK
BtnCancel.Caption=&Cancel
BtnSysClose.Hint=Close

[FrmAbout]
RzLabel2.Caption=Free version @PROJECT_VERSION@
BtnOk.Caption=&OK
BtnSysClose.Hint=Close

[Messages]
Ms_Opening=Opening......
Ms_Waiting=Please wait......
Ms_Mono=Mono
Ms_Stereo=Stereo
Ms_Info=Information
Ms_NotMP3=This is not an MP3 file.
Ms_NotSaveName=Please choose another file name. The clip cannot be saved as its own source file:#13#10
Ms_Error=Error
Ms_NotSave=The MP3 file could not be saved.
Ms_EmptySelection=The selection is empty. Move the end point after the start point to save a clip.
Ms_TextNotInCodePage=The %s field holds characters that the tag's code page cannot store. Save it with those characters replaced by "?"?
Ms_CommentCut=With a track number the tag keeps only the first 28 bytes of the comment, so "%s" would be cut off. Save it so?
Ms_FailNoFileName=is not a file name
Ms_FailNoFolder=cannot be created: the folder %s is not there
Ms_FailFolderNotWritable=cannot be created: the folder %s is not writable
Ms_FailNameTooLong=cannot be created: the name is too long
Ms_FailIsFolder=is a folder; give a file name
Ms_FailCharDevice=is a character device, not a regular file; it was left as it is
Ms_FailBlockDevice=is a block device, not a regular file; it was left as it is
Ms_FailFifo=is a FIFO, not a regular file; it was left as it is
Ms_FailSocket=is a socket, not a regular file; it was left as it is
Ms_FailSpecialFile=is a special file, not a regular file; it was left as it is
Ms_FailWriteProtected=is write-protected; it was left as it is
Ms_FailMountPoint=has something mounted on it and cannot be replaced; it was left as it is
Ms_FailCannotCreate=cannot be created in the folder %s
Ms_FailCannotReplace=cannot be replaced; it was left as it is
Ms_FailWriteError=cannot be written
Ms_FailReadError=cannot be written: %s cannot be read
Ms_FailSameFile=is the input file; choose another name
Ms_FailDeletedFile=names a deleted file; nothing was written
Ms_FailSourceGone=cannot be written: %s is gone
Ms_FailNotMp3=cannot be written: no MP3 file is open
Ms_FailNoAudio=not written: the range holds no audio
Ms_FailRefused=not written: %s
Ms_FailOpen=cannot be read
Ms_FailPlay=cannot be played
