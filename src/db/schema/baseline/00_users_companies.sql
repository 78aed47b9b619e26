-- Baseline schema: every table the program reads or writes. Canonical types: CHAR(n),
-- VARCHAR(n), NUMBER(p,s), DATE, TIMESTAMP, BLOB; rendered per server by the schema module.
-- Codes are CHAR(n): both servers then compare them ignoring trailing blanks.

-- Users, companies, accounting parameters and release passwords: tables shared with the
-- sibling systems of the same database. This program only reads them; an embedded database
-- gets them here so that log-in and the company switch work on their own.

-- U_SEN keeps the shared format (the password zero-filled on the left to 10 characters).
CREATE TABLE USUARIOS (
  U_COD CHAR(10) NOT NULL,
  U_NOM VARCHAR(40),
  U_SEN CHAR(10),
  U_LIB CHAR(1),
  U_SI5 VARCHAR(160),
  U_EMP1 CHAR(3), U_EMP2 CHAR(3), U_EMP3 CHAR(3), U_EMP4 CHAR(3), U_EMP5 CHAR(3),
  U_EMP6 CHAR(3), U_EMP7 CHAR(3), U_EMP8 CHAR(3), U_EMP9 CHAR(3), U_EMP10 CHAR(3),
  PRIMARY KEY (U_COD)
);

CREATE TABLE CTBEMPR2 (
  E_CO CHAR(3) NOT NULL,
  E_NO VARCHAR(60),
  PRIMARY KEY (E_CO)
);

-- Chosen types: MASK_FOR holds a supplier code format ("A-9999", "999999"), read up to 12
-- characters; E_TOL is a number of days.
CREATE TABLE CTBPARA2 (
  C_COD CHAR(3) NOT NULL,
  MASK_FOR VARCHAR(12),
  E_SFC CHAR(1),
  E_ALR CHAR(1),
  E_TOL NUMBER(4,0),
  E_COM DATE,
  PRIMARY KEY (C_COD)
);

-- The release password of the daily closing, in the shared clear-text format.
CREATE TABLE SEGURANCA (
  S_EMP CHAR(3) NOT NULL,
  S_COD2 VARCHAR(20),
  PRIMARY KEY (S_EMP)
);

-- The newest published version of the program, as text ("2.18").
CREATE TABLE ESCVERSAO (
  V_EMP CHAR(3) NOT NULL,
  V_DARVO VARCHAR(20),
  PRIMARY KEY (V_EMP)
);

-- MENINTEG is named among the shared tables but nothing here reads or writes it, so the
-- baseline does not create it.
