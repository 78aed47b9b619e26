-- Stand-ins for the tables of the sibling systems (stock, revenue and ticketing, personnel,
-- drivers' terminal, tyres, batteries) that this program reads or writes. On a shared server
-- those systems own them; an embedded database gets them here. Columns that this program does
-- not use are left out; names, types and keys not fixed by its use are chosen here.
-- Vehicle codes are CHAR(8) everywhere, also where they are written trimmed: both servers then
-- compare them with MANCARRO.C_COD ignoring trailing blanks.

-- Stock system -------------------------------------------------------------------------------

CREATE TABLE ESTALMOX (
  A_CO CHAR(3) NOT NULL,
  A_NO VARCHAR(40),
  A_EMP CHAR(3),
  PRIMARY KEY (A_CO)
);

-- Item balance per warehouse: physical balance, average price, last unit cost, financial
-- balance.
CREATE TABLE ESTITEM (
  IE_AL CHAR(3) NOT NULL,
  IE_CO CHAR(10) NOT NULL,
  IE_SA NUMBER(15,4),
  IE_PM NUMBER(15,4),
  IE_UC NUMBER(15,4),
  IE_SF NUMBER(15,4),
  PRIMARY KEY (IE_AL, IE_CO)
);

-- M_OR is the maker's part code; M_TI the item type.
CREATE TABLE ESTMATER (
  M_CO CHAR(10) NOT NULL,
  M_DE VARCHAR(60),
  M_OR VARCHAR(20),
  M_TI CHAR(1),
  PRIMARY KEY (M_CO)
);

CREATE TABLE ESTCCUST (
  C_CO CHAR(4) NOT NULL,
  C_DE VARCHAR(40),
  PRIMARY KEY (C_CO)
);

CREATE TABLE ESTFORNE (
  F_CO CHAR(6) NOT NULL,
  F_NO VARCHAR(60),
  PRIMARY KEY (F_CO)
);

-- Stock divisions and groups: code of four digits, type, and whether issues count as cost.
CREATE TABLE ESTMTM (
  MTM_CO CHAR(4) NOT NULL,
  MTM_DE VARCHAR(40),
  MTM_TI CHAR(1),
  MTM_CUSTO CHAR(1),
  PRIMARY KEY (MTM_CO)
);

-- Stock movements, 41 columns in the order the stock system writes them. Chosen names and
-- types of the positions this program does not name: 10 M_CCU cost centre; 11 M_OSE, the work
-- order the material went to, as text (ten blanks when none); 13-14 M_NU1, M_NU2;
-- 15 M_STA; 16-17 M_NU3, M_NU4; 18 M_REQ requester; 19 M_DGR date written; 20 M_MTM stock
-- division and group; 21-22 M_TX1, M_TX2; 23 M_SAN balance before the movement; 24 M_NU5;
-- 25 M_DOC2 closing document; 26 M_TX3; 27 M_NU6; 28-30 M_TX4..M_TX6; 31-33 M_NU7..M_NU9;
-- 34 M_TX7; 35-37 M_NU10..M_NU12; 38 M_TX8; 39-41 M_NU13..M_NU15. No key: a document may
-- issue one item more than once.
CREATE TABLE ESTMOVIM (
  M_EMP CHAR(3) NOT NULL,
  M_ALM CHAR(3),
  M_DAT DATE,
  M_FOR CHAR(6),
  M_DOC CHAR(10),
  M_TIP CHAR(1),
  M_MAT CHAR(10),
  M_QTD NUMBER(15,4),
  M_VAL NUMBER(15,4),
  M_CCU CHAR(4),
  M_OSE CHAR(10),
  M_CAR CHAR(8),
  M_NU1 NUMBER(15,4),
  M_NU2 NUMBER(15,4),
  M_STA CHAR(1),
  M_NU3 NUMBER(15,4),
  M_NU4 NUMBER(15,4),
  M_REQ CHAR(6),
  M_DGR DATE,
  M_MTM CHAR(4),
  M_TX1 VARCHAR(20),
  M_TX2 VARCHAR(20),
  M_SAN NUMBER(15,4),
  M_NU5 NUMBER(15,4),
  M_DOC2 VARCHAR(10),
  M_TX3 VARCHAR(20),
  M_NU6 NUMBER(15,4),
  M_TX4 VARCHAR(20),
  M_TX5 VARCHAR(20),
  M_TX6 VARCHAR(20),
  M_NU7 NUMBER(15,4),
  M_NU8 NUMBER(15,4),
  M_NU9 NUMBER(15,4),
  M_TX7 VARCHAR(20),
  M_NU10 NUMBER(15,4),
  M_NU11 NUMBER(15,4),
  M_NU12 NUMBER(15,4),
  M_TX8 VARCHAR(20),
  M_NU13 NUMBER(15,4),
  M_NU14 NUMBER(15,4),
  M_NU15 NUMBER(15,4)
);
CREATE INDEX ESTMOVIM_CAR ON ESTMOVIM (M_CAR, M_DAT);
CREATE INDEX ESTMOVIM_OSE ON ESTMOVIM (M_OSE, M_CAR);
CREATE INDEX ESTMOVIM_DOC ON ESTMOVIM (M_EMP, M_ALM, M_DOC);

-- Stock exit documents, 11 columns in the order the stock system writes them. Chosen names
-- of the positions this program does not name: 3 S_DAT date, 5 S_REF reference (ten blanks),
-- 7 S_CCU cost centre, 8 S_VAL total value, 10 S_STA, 11 S_REQ requester. The document
-- number is unique per company, warehouse and exit type.
CREATE TABLE ESTSAIDA (
  S_EMP CHAR(3) NOT NULL,
  S_ALM CHAR(3) NOT NULL,
  S_DAT DATE,
  S_DOC CHAR(10) NOT NULL,
  S_REF CHAR(10),
  S_CAR CHAR(8),
  S_CCU CHAR(4),
  S_VAL NUMBER(15,4),
  S_TIP CHAR(1) NOT NULL,
  S_STA CHAR(1),
  S_REQ CHAR(6),
  PRIMARY KEY (S_EMP, S_ALM, S_TIP, S_DOC)
);
CREATE INDEX ESTSAIDA_CAR ON ESTSAIDA (S_CAR);

-- Items closed for a month (EF_COM "yyyymm") in a warehouse.
CREATE TABLE ESTFECHAMENTO (
  EF_ALM CHAR(3) NOT NULL,
  EF_COM CHAR(6) NOT NULL,
  EF_COD CHAR(10) NOT NULL,
  PRIMARY KEY (EF_ALM, EF_COM, EF_COD)
);

-- Revenue, traffic and ticketing -------------------------------------------------------------

-- Bus lines. L_VIA the trips figure; L_LIS 0 when listed; L_KMR and L_KMB the km of a trip in
-- each direction.
CREATE TABLE RECLINHA (
  L_EMP CHAR(3) NOT NULL,
  L_COD CHAR(3) NOT NULL,
  L_DES VARCHAR(60),
  L_VIA NUMBER(6,0),
  L_PRE CHAR(5),
  L_ATIVA CHAR(1),
  L_LIS NUMBER(2,0),
  L_KMR NUMBER(15,4),
  L_KMB NUMBER(15,4),
  PRIMARY KEY (L_EMP, L_COD)
);

-- Daily shifts of the vehicles: driver, line, the two km figures and the hours ("hh:mm").
CREATE TABLE RECTROCA (
  T_EMP CHAR(3),
  T_DAT DATE,
  T_CAR CHAR(8),
  T_MOT CHAR(6),
  T_LIN CHAR(3),
  T_KM NUMBER(15,4),
  T_KMI NUMBER(15,4),
  T_HIN CHAR(5),
  T_HFI CHAR(5)
);
CREATE INDEX RECTROCA_DAT ON RECTROCA (T_EMP, T_DAT, T_CAR);
CREATE INDEX RECTROCA_CAR ON RECTROCA (T_CAR, T_DAT);

-- Turnstile and odometer readings.
CREATE TABLE RECROLETAS (
  RO_EMP CHAR(3) NOT NULL,
  RO_DAT DATE NOT NULL,
  RO_CAR CHAR(8) NOT NULL,
  RO_SEQ NUMBER(4,0) NOT NULL,
  RO_ROL NUMBER(10,0),
  RO_HOD NUMBER(15,4),
  PRIMARY KEY (RO_EMP, RO_DAT, RO_CAR, RO_SEQ)
);

-- Revenue-system rows that follow a vehicle when it is renumbered or excluded. Only the
-- company and vehicle columns are used; a date completes each stand-in.
CREATE TABLE RECAVARI (
  A_EMP CHAR(3),
  A_CAR CHAR(8),
  A_DAT DATE
);
CREATE INDEX RECAVARI_CAR ON RECAVARI (A_CAR);

CREATE TABLE RECESPEC (
  E_EMP CHAR(3),
  E_CAR CHAR(8),
  E_DAT DATE
);
CREATE INDEX RECESPEC_CAR ON RECESPEC (E_CAR);

CREATE TABLE RECINFMO (
  I_EMP CHAR(3),
  I_CAR CHAR(8),
  I_DAT DATE
);
CREATE INDEX RECINFMO_CAR ON RECINFMO (I_CAR);

-- Traffic fines; M_NUM is the vehicle.
CREATE TABLE RECMULTA (
  M_EMP CHAR(3),
  M_NUM CHAR(8),
  M_DAT DATE
);
CREATE INDEX RECMULTA_NUM ON RECMULTA (M_NUM);

CREATE TABLE RECVIAGE (
  V_EMP CHAR(3),
  V_VEI CHAR(8),
  V_DAT DATE
);
CREATE INDEX RECVIAGE_VEI ON RECVIAGE (V_VEI);

CREATE TABLE RECRECEI (
  R_EMP CHAR(3),
  R_CAR CHAR(8),
  R_DAT DATE
);
CREATE INDEX RECRECEI_CAR ON RECRECEI (R_CAR);

CREATE TABLE RECGUIAS (
  G_EMP CHAR(3),
  G_CAR CHAR(8),
  G_DAT DATE
);
CREATE INDEX RECGUIAS_CAR ON RECGUIAS (G_CAR);

-- Ticketing maps: the lines a vehicle ran on a day.
CREATE TABLE BILMAPAV (
  V_EMP CHAR(3),
  V_CAR CHAR(8),
  V_DAT DATE,
  V_LIN CHAR(3)
);
CREATE INDEX BILMAPAV_CAR ON BILMAPAV (V_EMP, V_CAR, V_DAT);

-- Timetable: the trips of a vehicle, with the line and its direction.
CREATE TABLE BILHORAR (
  H_EMP CHAR(3),
  H_CAR CHAR(8),
  H_DAT DATE,
  H_LIN CHAR(3),
  H_SEN CHAR(1)
);
CREATE INDEX BILHORAR_CAR ON BILHORAR (H_EMP, H_CAR, H_DAT);

-- Personnel and payroll ----------------------------------------------------------------------

-- Employees. F_GR: 2 and 3 drivers, 4 maintenance; F_CON the condition (FOLCONDI), F_FUN the
-- function (FOLFUNCA), F_CCU the cost centre. Pickers find an employee by code alone.
CREATE TABLE FREFUNCI (
  F_EMP CHAR(3) NOT NULL,
  F_COD CHAR(6) NOT NULL,
  F_NOM VARCHAR(40),
  F_APE VARCHAR(20),
  F_GR NUMBER(2,0),
  F_CON CHAR(3),
  F_FUN CHAR(4),
  F_CCU CHAR(4),
  PRIMARY KEY (F_EMP, F_COD)
);
CREATE INDEX FREFUNCI_COD ON FREFUNCI (F_COD);

CREATE TABLE FOLFUNCI (
  FP_EMP CHAR(3) NOT NULL,
  FP_COD CHAR(6) NOT NULL,
  FP_NOM VARCHAR(40),
  FP_FUN CHAR(4),
  FP_CON CHAR(3),
  FP_CCU CHAR(4),
  PRIMARY KEY (FP_EMP, FP_COD)
);
CREATE INDEX FOLFUNCI_COD ON FOLFUNCI (FP_COD);

-- Functions, with their group.
CREATE TABLE FOLFUNCA (
  F_CO CHAR(4) NOT NULL,
  F_DE VARCHAR(40),
  F_GR NUMBER(2,0),
  PRIMARY KEY (F_CO)
);

-- Employee conditions; C_AT 0 = active.
CREATE TABLE FOLCONDI (
  C_CO CHAR(3) NOT NULL,
  C_AT NUMBER(2,0),
  PRIMARY KEY (C_CO)
);

-- Daily attendance; D_CHO the hours worked as "hh:mm".
CREATE TABLE FREDIARI (
  D_EMP CHAR(3) NOT NULL,
  D_DAT DATE NOT NULL,
  D_COD CHAR(6) NOT NULL,
  D_CHO CHAR(5),
  PRIMARY KEY (D_EMP, D_DAT, D_COD)
);

-- Drivers' terminal ----------------------------------------------------------------------------

-- Driver communications: up to four defect codes (MANPANE), each with complement and text;
-- the status and work-order columns are the answer this program writes.
CREATE TABLE COM_DEFEITOS (
  CD_EMP CHAR(3) NOT NULL,
  CD_NUM NUMBER(10,0) NOT NULL,
  CD_DAT DATE,
  CD_HOR CHAR(8),
  CD_MOT CHAR(6),
  CD_CAR CHAR(8),
  CD_VAGO CHAR(1),
  CD_OK CHAR(1),
  CD_STA CHAR(1),
  CD_DE1 CHAR(3), CD_DE2 CHAR(3), CD_DE3 CHAR(3), CD_DE4 CHAR(3),
  CD_COMP1 VARCHAR(30), CD_COMP2 VARCHAR(30), CD_COMP3 VARCHAR(30), CD_COMP4 VARCHAR(30),
  CD_TEXTO1 VARCHAR(120), CD_TEXTO2 VARCHAR(120), CD_TEXTO3 VARCHAR(120),
  CD_TEXTO4 VARCHAR(120),
  CD_OS_NUM NUMBER(8,0),
  CD_OS_DAT DATE,
  CD_OS_OBS2 VARCHAR(10),
  CD_TERMINAL CHAR(3),
  PRIMARY KEY (CD_EMP, CD_NUM)
);
CREATE INDEX COM_DEFEITOS_CAR ON COM_DEFEITOS (CD_EMP, CD_CAR, CD_DAT);
CREATE INDEX COM_DEFEITOS_DAT ON COM_DEFEITOS (CD_EMP, CD_DAT);

-- The answer per defect. The note column that receives the user code is DD_OS_OBS2, like the
-- communication's own.
CREATE TABLE COM_DEFEITOS_DETALHE (
  DD_EMP CHAR(3) NOT NULL,
  DD_NUM NUMBER(10,0) NOT NULL,
  DD_DEF CHAR(3) NOT NULL,
  DD_COMP VARCHAR(30) NOT NULL,
  DD_STA CHAR(1),
  DD_OS_NUM NUMBER(8,0),
  DD_OS_DAT DATE,
  DD_OS_OBS2 VARCHAR(10),
  PRIMARY KEY (DD_EMP, DD_NUM, DD_DEF, DD_COMP)
);

CREATE TABLE DEF_PARAMETROS (
  DP_EMP CHAR(3) NOT NULL,
  DP_DETALHA CHAR(1),
  PRIMARY KEY (DP_EMP)
);

-- Tyres and batteries ----------------------------------------------------------------------------

-- Tyres and batteries of their own systems: P_NUM (chosen) numbers the unit, P_CA is the
-- vehicle it is on and P_CO its condition ("1" on a vehicle).
CREATE TABLE PNEPNEU (
  P_EM CHAR(3) NOT NULL,
  P_NUM CHAR(10) NOT NULL,
  P_CA CHAR(8),
  P_CO CHAR(1),
  PRIMARY KEY (P_EM, P_NUM)
);
CREATE INDEX PNEPNEU_CA ON PNEPNEU (P_EM, P_CA);

CREATE TABLE BATERIAS (
  P_EM CHAR(3) NOT NULL,
  P_NUM CHAR(20) NOT NULL,
  P_CA CHAR(8),
  P_CO CHAR(1),
  PRIMARY KEY (P_EM, P_NUM)
);
CREATE INDEX BATERIAS_CA ON BATERIAS (P_EM, P_CA);
-- The renumbering also moves a vehicle's batteries of every company.
CREATE INDEX BATERIAS_CAR ON BATERIAS (P_CA);

-- Exchange movements; only the company and vehicle are used.
CREATE TABLE PNEMOVTR (
  MT_EMP CHAR(3),
  MT_CAR CHAR(8),
  MT_DAT DATE
);
CREATE INDEX PNEMOVTR_CAR ON PNEMOVTR (MT_EMP, MT_CAR);

CREATE TABLE BATMOVTR (
  MT_EMP CHAR(3),
  MT_CAR CHAR(8),
  MT_DAT DATE
);
CREATE INDEX BATMOVTR_CAR ON BATMOVTR (MT_EMP, MT_CAR);
