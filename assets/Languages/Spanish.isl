; Snipora: the interface texts in Spanish. Windows-1252; one section per window, keys
; name a control and its property. "#13#10" is a line break in Ms_NotSaveName only.

[FrmVE3Zezeva]
Label28.Caption=>> Idioma
Label11.Caption=Snipora versión @PROJECT_VERSION@
RzBmpButton2.Hint=Minimizar
RzBmpButton1.Hint=Cerrar
BtnPlayStart.Caption=&Escuchar
BtnStop.Caption=&Detener
LabelStart.Caption=Punto inicial
LabelEnd.Caption=Punto final
ImageStart.Hint=Arrastre para fijar el punto inicial
ImageEnd.Hint=Arrastre para fijar el punto final
Label25.Caption=Abriendo......
TabSheet2.Caption=General
TabSheet1.Caption=Etiqueta ID3v1
Label23.Caption=Tamaño:
Label13.Caption=Codificación:
Label14.Caption=Canales:
Label15.Caption=Muestreo:
Label16.Caption=Tasa de bits:
Label17.Caption=Duración:
RzCheckBox1.Caption=Incluir
Label3.Caption=Título:
Label4.Caption=Artista:
Label5.Caption=Álbum:
Label9.Caption=Género:
Label8.Caption=Pista:
Label6.Caption=Año:
Label7.Caption=Comentario:
Label12.Caption=Abra un archivo MP3, lleve los dos marcadores al inicio y al final, y guarde el nuevo archivo MP3.
BtnOpenMp3.Caption=Abrir
BtnSaveMp3.Caption=Guardar
BtnAbout.Caption=Acerca de
OpenDialog1.Title=Abrir archivo MP3
OpenDialog1.Filter=Archivos MP3 (*.mp3)|*.mp3
SaveDialog1.Title=Guardar fragmento MP3
SaveDialog1.Filter=Archivos MP3 (*.mp3)|*.mp3
PM_English.Caption=English
PM_Spanish.Caption=Español
PM_German.Caption=Deutsch
PM_Italian.Caption=Italiano
PM_French.Caption=Français

[FrmPlayMsg]
RadioButton1.Caption=Escuchar desde el punto inicial
RadioButton2.Caption=Escuchar desde el punto final
RadioButton3.Caption=Escuchar desde la posición actual
BtnOk.Caption=&Aceptar
BtnCancel.Caption=&Cancelar
BtnSysClose.Hint=Cerrar

[FrmAbout]
RzLabel2.Caption=Versión gratuita @PROJECT_VERSION@
BtnOk.Caption=&Aceptar
BtnSysClose.Hint=Cerrar

[Messages]
Ms_Opening=Abriendo......
Ms_Waiting=Espere, por favor......
Ms_Mono=Mono
Ms_Stereo=Estéreo
Ms_Info=Información
Ms_NotMP3=No es un archivo MP3.
Ms_NotSaveName=Elija otro nombre de archivo. El fragmento no se puede guardar como su propio archivo de origen:#13#10
Ms_Error=Error
Ms_NotSave=No se pudo guardar el archivo MP3.
Ms_EmptySelection=La selección está vacía. Mueva el punto final detrás del punto inicial para guardar un fragmento.
Ms_TextNotInCodePage=El campo %s contiene caracteres que la página de códigos de la etiqueta no puede guardar. ¿Guardarlo con esos caracteres sustituidos por «?»?
Ms_CommentCut=Con número de pista la etiqueta solo guarda los primeros 28 bytes del comentario, así que se cortaría «%s». ¿Guardarlo así?
Ms_FailNoFileName=no es un nombre de archivo
Ms_FailNoFolder=no se puede crear: la carpeta %s no existe
Ms_FailFolderNotWritable=no se puede crear: la carpeta %s no admite escritura
Ms_FailNameTooLong=no se puede crear: el nombre es demasiado largo
Ms_FailIsFolder=es una carpeta; indique un nombre de archivo
Ms_FailCharDevice=es un dispositivo de caracteres, no un archivo normal; se ha dejado como estaba
Ms_FailBlockDevice=es un dispositivo de bloques, no un archivo normal; se ha dejado como estaba
Ms_FailFifo=es una FIFO, no un archivo normal; se ha dejado como estaba
Ms_FailSocket=es un socket, no un archivo normal; se ha dejado como estaba
Ms_FailSpecialFile=es un archivo especial, no un archivo normal; se ha dejado como estaba
Ms_FailWriteProtected=está protegido contra escritura; se ha dejado como estaba
Ms_FailMountPoint=tiene algo montado y no se puede reemplazar; se ha dejado como estaba
Ms_FailCannotCreate=no se puede crear en la carpeta %s
Ms_FailCannotReplace=no se puede reemplazar; se ha dejado como estaba
Ms_FailWriteError=no se puede escribir
Ms_FailReadError=no se puede escribir: no se puede leer %s
Ms_FailSameFile=es el archivo de entrada; elija otro nombre
Ms_FailDeletedFile=nombra un archivo borrado; no se ha escrito nada
Ms_FailSourceGone=no se puede escribir: %s ya no existe
Ms_FailNotMp3=no se puede escribir: no hay ningún archivo MP3 abierto
Ms_FailNoAudio=no se ha escrito: el intervalo no contiene audio
Ms_FailRefused=no se ha escrito: %s
Ms_FailOpen=no se puede leer
Ms_FailPlay=no se puede reproducir
