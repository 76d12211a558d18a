; Snipora: the interface texts in Italian. Windows-1252; one section per window, keys
; name a control and its property. "#13#10" is a line break in Ms_NotSaveName only.

[FrmVE3Zezeva]
Label28.Caption=>> Lingua
Label11.Caption=Snipora versione @PROJECT_VERSION@
RzBmpButton2.Hint=Riduci a icona
RzBmpButton1.Hint=Chiudi
BtnPlayStart.Caption=&Riproduci
BtnStop.Caption=&Ferma
LabelStart.Caption=Punto iniziale
LabelEnd.Caption=Punto finale
ImageStart.Hint=Trascina per impostare il punto iniziale
ImageEnd.Hint=Trascina per impostare il punto finale
Label25.Caption=Apertura in corso......
TabSheet2.Caption=Generale
TabSheet1.Caption=Tag ID3v1
Label23.Caption=Dimensione:
Label13.Caption=Codifica:
Label14.Caption=Canali:
Label15.Caption=Frequenza:
Label16.Caption=Bitrate:
Label17.Caption=Durata:
RzCheckBox1.Caption=Includi
Label3.Caption=Titolo:
Label4.Caption=Artista:
Label5.Caption=Album:
Label9.Caption=Genere:
Label8.Caption=Traccia:
Label6.Caption=Anno:
Label7.Caption=Commento:
Label12.Caption=Apri un file MP3, trascina i due indicatori all'inizio e alla fine, poi salva il nuovo file MP3.
BtnOpenMp3.Caption=Apri
BtnSaveMp3.Caption=Salva
BtnAbout.Caption=Info
OpenDialog1.Title=Apri file MP3
OpenDialog1.Filter=File MP3 (*.mp3)|*.mp3
SaveDialog1.Title=Salva estratto MP3
SaveDialog1.Filter=File MP3 (*.mp3)|*.mp3
PM_English.Caption=English
PM_Spanish.Caption=Español
PM_German.Caption=Deutsch
PM_Italian.Caption=Italiano
PM_French.Caption=Français

[FrmPlayMsg]
RadioButton1.Caption=Riproduci dal punto iniziale
RadioButton2.Caption=Riproduci dal punto finale
RadioButton3.Caption=Riproduci dalla posizione attuale
BtnOk.Caption=&OK
BtnCancel.Caption=&Annulla
BtnSysClose.Hint=Chiudi

[FrmAbout]
RzLabel2.Caption=Versione gratuita @PROJECT_VERSION@
BtnOk.Caption=&OK
BtnSysClose.Hint=Chiudi

[Messages]
Ms_Opening=Apertura in corso......
Ms_Waiting=Attendere......
Ms_Mono=Mono
Ms_Stereo=Stereo
Ms_Info=Informazione
Ms_NotMP3=Non è un file MP3.
Ms_NotSaveName=Scegliere un altro nome di file. L'estratto non può essere salvato come il proprio file di origine:#13#10
Ms_Error=Errore
Ms_NotSave=Impossibile salvare il file MP3.
Ms_EmptySelection=La selezione è vuota. Spostare il punto finale dopo il punto iniziale per salvare un estratto.
Ms_TextNotInCodePage=Il campo %s contiene caratteri che la tabella codici del tag non può memorizzare. Salvarlo sostituendo quei caratteri con «?»?
Ms_CommentCut=Con il numero di traccia il tag conserva solo i primi 28 byte del commento, quindi «%s» verrebbe tagliato. Salvare così?
Ms_FailNoFileName=non è un nome di file
Ms_FailNoFolder=impossibile crearlo: la cartella %s non esiste
Ms_FailFolderNotWritable=impossibile crearlo: la cartella %s non è scrivibile
Ms_FailNameTooLong=impossibile crearlo: il nome è troppo lungo
Ms_FailIsFolder=è una cartella; indicare un nome di file
Ms_FailCharDevice=è un dispositivo a caratteri, non un file normale; è stato lasciato com'era
Ms_FailBlockDevice=è un dispositivo a blocchi, non un file normale; è stato lasciato com'era
Ms_FailFifo=è una FIFO, non un file normale; è stato lasciato com'era
Ms_FailSocket=è un socket, non un file normale; è stato lasciato com'era
Ms_FailSpecialFile=è un file speciale, non un file normale; è stato lasciato com'era
Ms_FailWriteProtected=è protetto da scrittura; è stato lasciato com'era
Ms_FailMountPoint=vi è montato qualcosa e non può essere sostituito; è stato lasciato com'era
Ms_FailCannotCreate=impossibile crearlo nella cartella %s
Ms_FailCannotReplace=impossibile sostituirlo; è stato lasciato com'era
Ms_FailWriteError=impossibile scriverlo
Ms_FailReadError=impossibile scriverlo: impossibile leggere %s
Ms_FailSameFile=è il file di ingresso; scegliere un altro nome
Ms_FailDeletedFile=indica un file eliminato; non è stato scritto nulla
Ms_FailSourceGone=impossibile scriverlo: %s non esiste più
Ms_FailNotMp3=impossibile scriverlo: nessun file MP3 aperto
Ms_FailNoAudio=non scritto: l'intervallo non contiene audio
Ms_FailRefused=non scritto: %s
Ms_FailOpen=impossibile leggerlo
Ms_FailPlay=impossibile riprodurlo
