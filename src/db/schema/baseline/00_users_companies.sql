-- Baseline schema: every table the program reads or writes. Canonical types: CHAR(n),
-- VARCHAR(n), NUMBER(p,s), DATE, TIMESTAMP, BLOB; rendered per server by the schema module.

-- Users and companies (shared with the sibling systems).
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

CREATE TABLE MANPARAM (
  P_EMP CHAR(3) NOT NULL,
  PRIMARY KEY (P_EMP)
);
