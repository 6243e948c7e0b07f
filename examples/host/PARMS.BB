; PARMS.BB of the Lakeside packet BBS (N0LKS)
;
; The host skips lines that begin with a semicolon. The White Pages
; programs keldor and mirtas read their own ;-keys from such lines; they
; stop reading once they have the host keys they need, so the ;-keys and
; Temp_Dir stand at the top.
;Darvik_Dir = wp\
;wp_file_size = 20000
;WP_File_Type = L
Temp_Dir = C:\TEMP\
;
; Host settings
BBS_NAME = Lakeside Packet BBS
bb_sign = n0lks
H_Lookup_File = C:\BBS\HROUTES.TXT
MSG_FILE = C:\BBS\MESSAGES.DAT
Msg_Dir = C:\BBS\MSGS\
MAX_USERS = 8
PORTS = 2
