; Snipora: the interface texts in French. Windows-1252; one section per window, keys
; name a control and its property. "#13#10" is a line break in Ms_NotSaveName only.

[FrmVE3Zezeva]
Label28.Caption=>> Langue
Label11.Caption=Snipora version @PROJECT_VERSION@
RzBmpButton2.Hint=Réduire
RzBmpButton1.Hint=Fermer
BtnPlayStart.Caption=&Lecture
BtnStop.Caption=&Arrêt
LabelStart.Caption=Point de début
LabelEnd.Caption=Point de fin
ImageStart.Hint=Faites glisser pour placer le point de début
ImageEnd.Hint=Faites glisser pour placer le point de fin
Label25.Caption=Ouverture......
TabSheet2.Caption=Général
TabSheet1.Caption=Tag ID3v1
Label23.Caption=Taille :
Label13.Caption=Codage :
Label14.Caption=Canaux :
Label15.Caption=Fréquence :
Label16.Caption=Débit :
Label17.Caption=Durée :
RzCheckBox1.Caption=Inclure
Label3.Caption=Titre :
Label4.Caption=Artiste :
Label5.Caption=Album :
Label9.Caption=Genre :
Label8.Caption=Piste :
Label6.Caption=Année
Label7.Caption=Commentaire :
Label12.Caption=Ouvrez un fichier MP3, placez les deux repères au début et à la fin, puis enregistrez l'extrait.
BtnOpenMp3.Caption=Ouvrir
BtnSaveMp3.Caption=Enregistrer
BtnAbout.Caption=À propos
OpenDialog1.Title=Ouvrir un fichier MP3
OpenDialog1.Filter=Fichiers MP3 (*.mp3)|*.mp3
SaveDialog1.Title=Enregistrer l'extrait MP3
SaveDialog1.Filter=Fichiers MP3 (*.mp3)|*.mp3
PM_English.Caption=English
PM_Spanish.Caption=Español
PM_German.Caption=Deutsch
PM_Italian.Caption=Italiano
PM_French.Caption=Français

[FrmPlayMsg]
RadioButton1.Caption=Lire depuis le point de début
RadioButton2.Caption=Lire depuis le point de fin
RadioButton3.Caption=Lire depuis la position actuelle
BtnOk.Caption=&OK
BtnCancel.Caption=&Annuler
BtnSysClose.Hint=Fermer

[FrmAbout]
RzLabel2.Caption=Version gratuite @PROJECT_VERSION@
BtnOk.Caption=&OK
BtnSysClose.Hint=Fermer

[Messages]
Ms_Opening=Ouverture......
Ms_Waiting=Veuillez patienter......
Ms_Mono=Mono
Ms_Stereo=Stéréo
Ms_Info=Information
Ms_NotMP3=Ce n'est pas un fichier MP3.
Ms_NotSaveName=Choisissez un autre nom de fichier. L'extrait ne peut pas être enregistré sous le nom de son propre fichier source :#13#10
Ms_Error=Erreur
Ms_NotSave=Impossible d'enregistrer le fichier MP3.
Ms_EmptySelection=La sélection est vide. Placez le point de fin après le point de début pour enregistrer un extrait.
Ms_TextNotInCodePage=Le champ %s contient des caractères que la page de codes du tag ne peut pas stocker. L'enregistrer en remplaçant ces caractères par « ? » ?
Ms_CommentCut=Avec un numéro de piste, le tag ne garde que les 28 premiers octets du commentaire : « %s » serait coupé. Enregistrer ainsi ?
Ms_FailNoFileName=n'est pas un nom de fichier
Ms_FailNoFolder=ne peut être créé : le dossier %s n'existe pas
Ms_FailFolderNotWritable=ne peut être créé : le dossier %s est protégé en écriture
Ms_FailNameTooLong=ne peut être créé : le nom est trop long
Ms_FailIsFolder=est un dossier ; indiquez un nom de fichier
Ms_FailCharDevice=est un périphérique caractère, pas un fichier ordinaire ; il a été laissé tel quel
Ms_FailBlockDevice=est un périphérique bloc, pas un fichier ordinaire ; il a été laissé tel quel
Ms_FailFifo=est une FIFO, pas un fichier ordinaire ; il a été laissé tel quel
Ms_FailSocket=est un socket, pas un fichier ordinaire ; il a été laissé tel quel
Ms_FailSpecialFile=est un fichier spécial, pas un fichier ordinaire ; il a été laissé tel quel
Ms_FailWriteProtected=est protégé en écriture ; il a été laissé tel quel
Ms_FailMountPoint=porte un point de montage et ne peut être remplacé ; il a été laissé tel quel
Ms_FailCannotCreate=ne peut être créé dans le dossier %s
Ms_FailCannotReplace=ne peut être remplacé ; il a été laissé tel quel
Ms_FailWriteError=ne peut être écrit
Ms_FailReadError=ne peut être écrit : %s ne peut être lu
Ms_FailSameFile=est le fichier d'entrée ; choisissez un autre nom
Ms_FailDeletedFile=désigne un fichier supprimé ; rien n'a été écrit
Ms_FailSourceGone=ne peut être écrit : %s n'existe plus
Ms_FailNotMp3=ne peut être écrit : aucun fichier MP3 n'est ouvert
Ms_FailNoAudio=non écrit : la plage ne contient aucun son
Ms_FailRefused=non écrit : %s
Ms_FailOpen=ne peut être lu
Ms_FailPlay=ne peut être lu
