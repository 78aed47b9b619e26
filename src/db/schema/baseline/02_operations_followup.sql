-- Fuel and odometer operations, vehicle condition follow-up, and the tables of the maintenance,
-- fuel and registry reports. Column order is the order of the positional inserts.
--
-- Scratch tables refilled per run carry a session key (<prefix>_SESSAO, the identifier of the
-- running program's session) where their own key does not already tell users apart; the column
-- is last, so the order of the other columns stays as the inserts expect. Where a user column
-- (C_USU, R_USU) already separates the runs, it serves as that key.

-- ---------------------------------------------------------------------------------------------
-- Fuellings and km
-- ---------------------------------------------------------------------------------------------

-- Millions of rows: indexed by company+date (the key), vehicle+date in any company (previous
-- odometer, odometer replacement, period sums of one vehicle), company+vehicle+date (monthly
-- sums per vehicle), date alone (consolidated reports, tank issues of a day) and driver+date.
CREATE TABLE MANABAST (
  A_EMP CHAR(3) NOT NULL,
  A_DAT DATE NOT NULL,
  A_TAB CHAR(1),
  A_DTA CHAR(3),
  A_DBO CHAR(3),
  A_RTA CHAR(3),
  A_RBO CHAR(3),
  A_CAR CHAR(8) NOT NULL,
  A_SEQ NUMBER(2,0) NOT NULL,
  A_ODI NUMBER(15,4),
  A_REP NUMBER(15,4),
  A_CAM NUMBER(15,4),
  A_HID NUMBER(15,4),
  A_FRE NUMBER(15,4),
  A_DIF NUMBER(15,4),
  A_GRA NUMBER(15,4),
  A_HIN NUMBER(15,4),
  A_HFI NUMBER(15,4),
  A_HKM NUMBER(15,4),
  A_ORI CHAR(1),
  A_HOR CHAR(5),
  A_MOT CHAR(6),
  A_ARL NUMBER(15,4),
  PRIMARY KEY (A_EMP, A_DAT, A_CAR, A_SEQ)
);
CREATE INDEX MANABAST_CAR_DAT ON MANABAST (A_CAR, A_DAT, A_SEQ);
CREATE INDEX MANABAST_EMP_CAR_DAT ON MANABAST (A_EMP, A_CAR, A_DAT);
CREATE INDEX MANABAST_DAT_TAN ON MANABAST (A_DAT, A_DTA);
CREATE INDEX MANABAST_MOT_DAT ON MANABAST (A_MOT, A_DAT);

-- Daily km, diesel and top-up oil of one client. Names of the last five columns are ours:
-- km, diesel, top-up oil, day of the week (1 = Sunday) and "yyyymm".
CREATE TABLE R1_KM_DIESEL (
  KD_CLI CHAR(3) NOT NULL,
  KD_EMP CHAR(3) NOT NULL,
  KD_DAT DATE NOT NULL,
  KD_KM NUMBER(15,4),
  KD_ODI NUMBER(15,4),
  KD_REP NUMBER(15,4),
  KD_DSE NUMBER(1,0),
  KD_ANM CHAR(6),
  PRIMARY KEY (KD_CLI, KD_EMP, KD_DAT)
);

-- Odometer replacements; TH_IND is the sequence of the odometer-only fuelling row.
CREATE TABLE MAN_TROCA_HODOMETRO (
  TH_EMP CHAR(3) NOT NULL,
  TH_DAT DATE NOT NULL,
  TH_CAR CHAR(8) NOT NULL,
  TH_HOD NUMBER(15,4),
  TH_IND NUMBER(2,0),
  PRIMARY KEY (TH_EMP, TH_DAT, TH_CAR)
);

-- Refused records of the last fuel-card import of a company.
CREATE TABLE MAN_INTEG_ABAST (
  IA_EMP CHAR(3) NOT NULL,
  IA_DAT DATE NOT NULL,
  IA_SEQ NUMBER(4,0) NOT NULL,
  IA_CAR CHAR(8),
  IA_HD1 NUMBER(12,1),
  IA_HD2 NUMBER(12,1),
  IA_KM NUMBER(12,1),
  IA_BOM CHAR(3),
  IA_LTS NUMBER(12,1),
  IA_STA VARCHAR(50),
  PRIMARY KEY (IA_EMP, IA_DAT, IA_SEQ)
);

-- Fuellings already brought in by the imports, by their own vehicle, date, time and odometer
-- (the posted row carries the competence date instead), with the company and competence date
-- they were posted under.
CREATE TABLE MAN_INTEG_CHAVE (
  IC_CAR CHAR(8) NOT NULL,
  IC_DAT DATE NOT NULL,
  IC_HOR CHAR(8) NOT NULL,
  IC_HOD NUMBER(15,4) NOT NULL,
  IC_EMP CHAR(3),
  IC_CMP DATE,
  PRIMARY KEY (IC_CAR, IC_DAT, IC_HOR, IC_HOD)
);

-- Fuel and lubricant prices by validity period (company "001").
CREATE TABLE MANPRECOS (
  P_EMP CHAR(3) NOT NULL,
  P_DAT1 DATE NOT NULL,
  P_DAT2 DATE,
  P_ODI NUMBER(15,3),
  P_MOT NUMBER(15,3),
  P_CAM NUMBER(15,3),
  P_HID NUMBER(15,3),
  P_FRE NUMBER(15,3),
  P_DIF NUMBER(15,3),
  P_GRA NUMBER(15,3),
  P_GAS NUMBER(15,3),
  P_OUT NUMBER(15,3),
  PRIMARY KEY (P_EMP, P_DAT1)
);

-- ---------------------------------------------------------------------------------------------
-- Tanks, pumps, ledgers and the daily closing
-- ---------------------------------------------------------------------------------------------

-- Tanks and pumps are shared by every company (stored under "001") and read by code alone, so
-- the code by itself is the key.
CREATE TABLE MANTANQU (
  T_EMP CHAR(3),
  T_COD CHAR(3) NOT NULL,
  T_DES VARCHAR(20),
  T_TIP CHAR(1),
  T_ALM CHAR(3),
  PRIMARY KEY (T_COD)
);

CREATE TABLE MANBOMBA (
  B_EMP CHAR(3),
  B_COD CHAR(3) NOT NULL,
  B_DES VARCHAR(20),
  B_NUM VARCHAR(10),
  B_LOC VARCHAR(10),
  B_TIP CHAR(1),
  PRIMARY KEY (B_COD)
);

-- Daily tank ledger: one row per company, tank and day; the key serves the walks over a tank's
-- days, the date index the daily reports and the closing.
CREATE TABLE MANMOVTA (
  M_EMP CHAR(3) NOT NULL,
  M_TAN CHAR(3) NOT NULL,
  M_DAT DATE NOT NULL,
  M_SIN NUMBER(15,4),
  M_DOC CHAR(10),
  M_ENT NUMBER(15,4),
  M_CAR NUMBER(15,4),
  M_OUT NUMBER(15,4),
  M_PER NUMBER(15,4),
  M_SFI NUMBER(15,4),
  M_ORI CHAR(1),
  M_DOC2 CHAR(10),
  M_ENT2 NUMBER(15,4),
  PRIMARY KEY (M_EMP, M_TAN, M_DAT)
);
CREATE INDEX MANMOVTA_DAT ON MANMOVTA (M_DAT, M_TAN);

-- Daily pump readings: one row per company, pump and day.
CREATE TABLE MANMOVBO (
  M_EMP CHAR(3) NOT NULL,
  M_BOM CHAR(3) NOT NULL,
  M_DAT DATE NOT NULL,
  M_INI NUMBER(15,4),
  M_ENC NUMBER(15,4),
  M_CAR NUMBER(15,4),
  M_OUT NUMBER(15,4),
  M_TAN CHAR(3),
  M_ORI CHAR(1),
  PRIMARY KEY (M_EMP, M_BOM, M_DAT)
);
CREATE INDEX MANMOVBO_DAT ON MANMOVBO (M_DAT, M_EMP);

-- Daily diesel balance, filled by another program and only read here.
CREATE TABLE MANSALDO (
  S_EMP CHAR(3) NOT NULL,
  S_DAT DATE NOT NULL,
  S_SAN NUMBER(15,4),
  S_ENT NUMBER(15,4),
  S_SAI NUMBER(15,4),
  S_SFI NUMBER(15,4),
  PRIMARY KEY (S_EMP, S_DAT)
);

-- Closed days; F_DOC is the stock exit document written by the closing.
CREATE TABLE MANFECHAMENTO (
  F_EMP CHAR(3) NOT NULL,
  F_DAT DATE NOT NULL,
  F_STA CHAR(1),
  F_USU CHAR(10),
  F_SEN CHAR(1),
  F_DOC CHAR(10),
  PRIMARY KEY (F_EMP, F_DAT)
);

-- ---------------------------------------------------------------------------------------------
-- Vehicle condition follow-up
-- ---------------------------------------------------------------------------------------------

-- Breakdown occurrences. Temperature and pressures are typed as whole numbers; the odometer is
-- kept like the other odometer readings. Indexed by company+date (reports, grids) and by
-- vehicle (renumbering and exclusion of a vehicle, per-vehicle listings).
CREATE TABLE MANOCORR (
  B_EMP CHAR(3) NOT NULL,
  B_NUM CHAR(6) NOT NULL,
  B_DAT DATE,
  B_TUR NUMBER(1,0),
  B_GUI NUMBER(9,0),
  B_SIT CHAR(1),
  B_VEI CHAR(8),
  B_ENT CHAR(5),
  B_MOT CHAR(6),
  B_LOC VARCHAR(20),
  B_TIP NUMBER(1,0),
  B_TEM NUMBER(5,0),
  B_POL NUMBER(5,0),
  B_PAR NUMBER(5,0),
  B_HOD NUMBER(15,4),
  B_EXT NUMBER(1,0),
  B_MT1 CHAR(3),
  B_MT2 CHAR(3),
  B_MT3 CHAR(3),
  B_MT4 CHAR(3),
  B_DES VARCHAR(180),
  B_MEC CHAR(6),
  B_LIB CHAR(5),
  B_EVE CHAR(1),
  PRIMARY KEY (B_EMP, B_NUM)
);
CREATE INDEX MANOCORR_EMP_DAT ON MANOCORR (B_EMP, B_DAT);
CREATE INDEX MANOCORR_VEI_DAT ON MANOCORR (B_VEI, B_DAT);

-- Technically retained vehicles; the look-up lists every company by date.
CREATE TABLE MANTECNI (
  T_EMP CHAR(3) NOT NULL,
  T_DAT DATE NOT NULL,
  T_CAR CHAR(8) NOT NULL,
  T_SET CHAR(2) NOT NULL,
  T_GRU CHAR(2) NOT NULL,
  T_DES VARCHAR(60),
  T_GAR CHAR(1),
  T_TUR CHAR(1),
  T_ARE CHAR(1),
  PRIMARY KEY (T_EMP, T_DAT, T_CAR, T_SET, T_GRU)
);
CREATE INDEX MANTECNI_DAT ON MANTECNI (T_DAT);

-- Tachograph occurrence types, shared by all companies.
CREATE TABLE MANOCOTACOG (
  OT_COD NUMBER(3,0) NOT NULL,
  OT_DES VARCHAR(30),
  OT_TIP NUMBER(3,0),
  PRIMARY KEY (OT_COD)
);

-- Tachograph occurrences, created with the key that later versions settled on (one occurrence
-- per company, day, time and vehicle). Indexed by vehicle for renumbering and exclusion.
CREATE TABLE MANTACOG (
  T_EMP CHAR(3) NOT NULL,
  T_DAT DATE NOT NULL,
  T_TUR NUMBER(2,0),
  T_SIT CHAR(1),
  T_CAR CHAR(8) NOT NULL,
  T_OCO NUMBER(3,0),
  T_MOT CHAR(6),
  T_HOR CHAR(5) NOT NULL,
  T_LIN CHAR(3),
  T_OBS VARCHAR(40),
  PRIMARY KEY (T_EMP, T_DAT, T_HOR, T_CAR)
);
CREATE INDEX MANTACOG_CAR_DAT ON MANTACOG (T_CAR, T_DAT);

-- Fleet event counters per day (company "001").
CREATE TABLE MANEVENTOS (
  EF_EMP CHAR(3) NOT NULL,
  EF_DAT DATE NOT NULL,
  EF_EV1 NUMBER(3,0),
  EF_EV2 NUMBER(3,0),
  EF_EV3 NUMBER(3,0),
  EF_EV4 NUMBER(3,0),
  EF_EV5 NUMBER(3,0),
  PRIMARY KEY (EF_EMP, EF_DAT)
);

-- Revision bookings.
CREATE TABLE MANAGENDAMENTO (
  A_EMP CHAR(3) NOT NULL,
  A_DAT DATE NOT NULL,
  A_CAR CHAR(8) NOT NULL,
  A_SER CHAR(3) NOT NULL,
  A_SIT CHAR(1),
  A_TET NUMBER(12,2),
  A_ATU NUMBER(12,2),
  A_MAR NUMBER(12,2),
  A_TIP CHAR(1),
  A_OSE CHAR(1),
  A_NUM NUMBER(8,0),
  PRIMARY KEY (A_EMP, A_DAT, A_CAR, A_SER)
);

-- Work-order sheet of one day's bookings, prepared per session: A_SESSAO added and leading the
-- key so two workstations preparing sheets never clear or collide with each other's rows.
CREATE TABLE MANAGENDAMENTO_TEMP (
  A_EMP CHAR(3) NOT NULL,
  A_DAT DATE NOT NULL,
  A_CAR CHAR(8) NOT NULL,
  A_SER CHAR(3) NOT NULL,
  A_SIT CHAR(1),
  A_TET NUMBER(12,2),
  A_ATU NUMBER(12,2),
  A_MAR NUMBER(12,2),
  A_TIP CHAR(1),
  A_OSE CHAR(1),
  A_NUM NUMBER(8,0),
  A_SEQ NUMBER(5,0),
  A_SESSAO VARCHAR(40) NOT NULL,
  PRIMARY KEY (A_SESSAO, A_EMP, A_DAT, A_CAR, A_SER)
);

-- Vehicles that should not leave the garage on a day.
CREATE TABLE MANCARROS_IMPEDIDOS (
  CI_EMP CHAR(3) NOT NULL,
  CI_DAT DATE NOT NULL,
  CI_CAR CHAR(8) NOT NULL,
  CI_CLA NUMBER(2,0),
  CI_MOT VARCHAR(60),
  CI_DIG DATE,
  CI_HOR CHAR(5),
  PRIMARY KEY (CI_EMP, CI_DAT, CI_CAR)
);

-- Engine rebuilds and ring changes.
CREATE TABLE MANRETIF (
  R_EMP CHAR(3) NOT NULL,
  R_DAT DATE NOT NULL,
  R_DOC CHAR(10) NOT NULL,
  R_MOT CHAR(6),
  R_TIP CHAR(1),
  R_RET CHAR(6),
  R_VLR NUMBER(15,2),
  R_KM NUMBER(15,4),
  R_KR NUMBER(15,4),
  R_KT NUMBER(15,4),
  PRIMARY KEY (R_EMP, R_DAT, R_DOC)
);
CREATE INDEX MANRETIF_MOT ON MANRETIF (R_EMP, R_MOT, R_DAT);

-- Engine exchanges; the document (up to four digits) is kept as text.
CREATE TABLE MANTROCA (
  T_EMP CHAR(3) NOT NULL,
  T_DAT DATE NOT NULL,
  T_DOC CHAR(4) NOT NULL,
  T_RET CHAR(6),
  T_CON CHAR(1),
  T_CAR CHAR(8),
  T_KM NUMBER(15,4),
  T_KR NUMBER(15,4),
  T_KT NUMBER(15,4),
  T_COL CHAR(6),
  T_KM2 NUMBER(15,4),
  T_KR2 NUMBER(15,4),
  T_KT2 NUMBER(15,4),
  PRIMARY KEY (T_EMP, T_DAT, T_DOC)
);
CREATE INDEX MANTROCA_RET ON MANTROCA (T_EMP, T_RET, T_DAT);
CREATE INDEX MANTROCA_CAR ON MANTROCA (T_CAR);

-- ---------------------------------------------------------------------------------------------
-- Report tables
-- ---------------------------------------------------------------------------------------------

-- Revision work-order sheet, rebuilt at each print: T_SESSAO added so each session prints and
-- clears only its own rows. MANTEMPO2_01 keeps its historical columns; MANTEMPO2_02 serves the
-- per-session print.
CREATE TABLE MANTEMPO2 (
  T_EMP CHAR(3) NOT NULL,
  T_CAR CHAR(8) NOT NULL,
  T_SER CHAR(3) NOT NULL,
  T_KM NUMBER(15,4),
  T_OSE NUMBER(8,0),
  A_SETA CHAR(2),
  A_COD CHAR(3),
  A_CODA CHAR(3),
  S_SET CHAR(2),
  S_DE1 VARCHAR(80),
  S_TIP CHAR(1),
  S_NIVEL CHAR(1),
  S_OMI CHAR(1),
  T_SESSAO VARCHAR(40) NOT NULL
);
CREATE INDEX MANTEMPO2_01 ON MANTEMPO2 (T_EMP, T_SER, T_CAR, S_SET, A_CODA);
CREATE INDEX MANTEMPO2_02 ON MANTEMPO2 (T_SESSAO, T_EMP, T_SER, T_CAR, S_SET, A_CODA);

-- Analytic service-request lines, rebuilt at each run: TS_SESSAO added so two workstations under
-- one user code never clear or print each other's rows; TS_SEQ widened, as it numbers every line
-- of a run.
CREATE TABLE MANTEMP_SOLIC (
  TS_SS_USU CHAR(10) NOT NULL,
  TS_SS_DAT DATE NOT NULL,
  TS_SS_CAR CHAR(8),
  TS_SS_MOT CHAR(6),
  TS_SS_OSE CHAR(8),
  TS_SS_TIP NUMBER(2,0),
  TS_SS_SET CHAR(2),
  TS_SS_GRU CHAR(2),
  TS_SS_DES VARCHAR(60),
  TS_SS_NAT CHAR(1),
  TS_SE_SER CHAR(3),
  TS_SE_DES VARCHAR(80),
  TS_SE_INI CHAR(5),
  TS_SE_FIM CHAR(5),
  TS_SE_EXE CHAR(6),
  TS_MA_MAT CHAR(10),
  TS_MA_QTD NUMBER(12,4),
  TS_MA_VLR NUMBER(12,2),
  TS_SEQ NUMBER(9,0),
  TS_SESSAO VARCHAR(40) NOT NULL
);
CREATE INDEX MANTEMP_SOLIC_USU ON MANTEMP_SOLIC (TS_SS_USU, TS_SEQ);
CREATE INDEX MANTEMP_SOLIC_SESSAO ON MANTEMP_SOLIC (TS_SESSAO, TS_SEQ);

-- Work-order hours against worked hours, rebuilt at each run: T_SESSAO added and leading the
-- key so concurrent runs neither clear nor collide with each other's numbering.
CREATE TABLE DVOCOMPARA_TEMP (
  T_EMP CHAR(3) NOT NULL,
  T_SEQ NUMBER(5,0) NOT NULL,
  T_GRU CHAR(1),
  T_COD CHAR(6),
  T_DAT DATE,
  T_NOM VARCHAR(60),
  T_FUN VARCHAR(20),
  T_HOS NUMBER(8,2),
  T_HFR NUMBER(8,2),
  T_TOT NUMBER(8,2),
  T_SESSAO VARCHAR(40) NOT NULL,
  PRIMARY KEY (T_SESSAO, T_EMP, T_SEQ)
);

-- Km per litre per line, kept per company and user (R_USU); no key, as a vehicle may run the
-- same line on several days of the period.
CREATE TABLE REL_KM_LITRO_LINHA (
  R_EMP CHAR(3) NOT NULL,
  R_USU VARCHAR(10) NOT NULL,
  R_LIN CHAR(3),
  R_DES VARCHAR(40),
  R_CAR CHAR(8),
  R_PLA VARCHAR(8),
  R_ANO NUMBER(4,0),
  R_MOD NUMBER(4,0),
  R_KM NUMBER(15,4),
  R_OD NUMBER(15,4)
);
CREATE INDEX REL_KM_LITRO_LINHA_USU ON REL_KM_LITRO_LINHA (R_EMP, R_USU, R_LIN);

-- Diesel per month of a year and the year before, one row per company and year.
CREATE TABLE MAN_DIESEL_CONSUMIDO (
  DC_EMP CHAR(3) NOT NULL,
  DC_AN0 CHAR(4) NOT NULL,
  DC_AN1 CHAR(4) NOT NULL,
  DC_A01 NUMBER(15,2), DC_A02 NUMBER(15,2), DC_A03 NUMBER(15,2), DC_A04 NUMBER(15,2),
  DC_A05 NUMBER(15,2), DC_A06 NUMBER(15,2), DC_A07 NUMBER(15,2), DC_A08 NUMBER(15,2),
  DC_A09 NUMBER(15,2), DC_A10 NUMBER(15,2), DC_A11 NUMBER(15,2), DC_A12 NUMBER(15,2),
  DC_A13 NUMBER(15,2), DC_A14 NUMBER(15,2),
  DC_B01 NUMBER(15,2), DC_B02 NUMBER(15,2), DC_B03 NUMBER(15,2), DC_B04 NUMBER(15,2),
  DC_B05 NUMBER(15,2), DC_B06 NUMBER(15,2), DC_B07 NUMBER(15,2), DC_B08 NUMBER(15,2),
  DC_B09 NUMBER(15,2), DC_B10 NUMBER(15,2), DC_B11 NUMBER(15,2), DC_B12 NUMBER(15,2),
  DC_B13 NUMBER(15,2), DC_B14 NUMBER(15,2),
  PRIMARY KEY (DC_EMP, DC_AN0)
);

-- Monthly consumption per vehicle of a chassis, kept per company and user (C_USU).
CREATE TABLE MAN_CONSUMO_MENSAL (
  C_EMP CHAR(3) NOT NULL,
  C_USU CHAR(10) NOT NULL,
  C_DA1 DATE NOT NULL,
  C_DA2 DATE NOT NULL,
  C_CAR CHAR(8) NOT NULL,
  C_KM NUMBER(15,4),
  C_OD NUMBER(15,4),
  C_KL NUMBER(15,4),
  PRIMARY KEY (C_EMP, C_USU, C_DA1, C_DA2, C_CAR)
);

-- Saved layouts of the configurable vehicle listing, one row per column of a layout.
CREATE TABLE MANRELAT_VEICULOS (
  VE_NUM NUMBER(8,0) NOT NULL,
  VE_SEQ NUMBER(2,0) NOT NULL,
  VE_NOM VARCHAR(80),
  VE_CAM CHAR(10),
  VE_DES CHAR(20),
  VE_TIP CHAR(1),
  VE_TAM NUMBER(3,0),
  VE_DEC NUMBER(2,0),
  VE_ALI CHAR(1),
  VE_ORDEM CHAR(1),
  VE_FINAL CHAR(1),
  VE_TIPOF CHAR(3),
  VE_CONDI NUMBER(2,0),
  VE_TIPOR NUMBER(2,0),
  VE_VEIC1 CHAR(8),
  VE_VEIC2 CHAR(8),
  VE_GARAG NUMBER(2,0),
  VE_ORIEN NUMBER(2,0),
  PRIMARY KEY (VE_NUM, VE_SEQ)
);
