/*
 * Supplies the SQL script that teaches a PostgreSQL server the functions, operators and aggregates
 * of the file engine, so that expressions give the same results on both. The script is two fixed
 * pieces of SQL with a computed character set between them, which lands inside a regular
 * expression of the last function, sq_pinyin_key. It is put together on the first request and kept
 * for the life of the process. Beside it stands the list of SQL function names that have a
 * counterpart here, written without the sq_ prefix the script gives them. Nothing here talks to
 * the server: running the script is the caller's work.
 */
#include "platform/db/server_functions.h"
#include "platform/text/gbk.h"

namespace db {

namespace {

// The characters GBK has, as a set of a server regular expression: the
// PINYIN order counts every other character as '?', as the file engine's
// comparison does, and the server's GBK conversion refuses them.
QString gbkCharacterSet() {
    // Collects runs of neighbouring characters in rising order, each as one escape or as two
    // joined by a hyphen. Writing runs instead of single characters keeps the regular expression
    // short where GBK covers long unbroken stretches. The text has no brackets of its own; the two
    // SQL pieces around it supply them.
    QString set;
    // The conversion is taken to answer a lone "?" for a character it cannot convert. The real
    // question mark converts to the same byte, so it is let through by name first; without that
    // test it would look like a character GBK lacks.
    const auto inGbk = [](char16_t c) {
        return c == u'?' || text::toGbk(QStringView(&c, 1)) != QByteArrayLiteral("?");
    };
    const auto escape = [](char32_t c) { return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0')); };
    // Starts at 1 because PostgreSQL text cannot hold the character zero. The type has to be wider
    // than 16 bits: a char16_t would wrap from 0xFFFF to 0, the loop's bound would always hold,
    // and the scan would never end.
    char32_t c = 1;
    // Characters from 0x10000 up are never tried and so stay out of the set. The server then
    // counts each of them as one "?", since its regular expression works on whole characters and
    // not on UTF-16 halves.
    while (c < 0x10000) {
        // The values 0xD800 to 0xDFFF are halves of surrogate pairs and no characters by
        // themselves. They are tested first, so a lone half is never handed to the conversion.
        if ((c >= 0xD800 && c <= 0xDFFF) || !inGbk(char16_t(c))) {
            // No run is open at this point, so a character outside the set is simply stepped over;
            // the next one that passes the test starts a new run.
            ++c;
            continue;
        }
        // Remembers where the run starts while the next line moves c to its last member. That line
        // looks one ahead, so c never leaves the run, and it checks the upper bound before the
        // cast to char16_t, which would turn 0x10000 into 0. If 0x41 to 0x43 are in the set and
        // 0x44 is not, first stays 0x41 and c stops at 0x43.
        const char32_t first = c;
        while (c + 1 < 0x10000 && !(c + 1 >= 0xD800 && c + 1 <= 0xDFFF) && inGbk(char16_t(c + 1))) ++c;
        set += escape(first);
        if (c != first) set += u'-' + escape(c);
        // Steps past the last member of the run. The value reached has already failed the
        // look-ahead, so the next round skips it, or the scan ends at 0x10000.
        ++c;
    }
    return set;
}

// The SQL up to the open bracket "[^" in sq_pinyin_key; it is no complete script until the set and
// kAfterGbkSet follow. Order matters: the server checks a SQL function's body when it is created,
// so helpers such as sq_fail, sq_number and sq_currency precede their callers, and operators and
// aggregates follow their functions. The citext extension comes first because sq_json_each returns
// that type. As a raw string, backslashes reach the server untouched, and the text must never
// contain a closing parenthesis followed by sql and a double quote, which would end it.
const char kBeforeGbkSet[] = R"sql(CREATE EXTENSION IF NOT EXISTS citext;

-- A refusal inside an expression. Its message always carries the value
-- refused, so the planner never folds it into a statement that would not
-- have reached it.
CREATE OR REPLACE FUNCTION public.sq_fail(message text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  RAISE EXCEPTION USING MESSAGE = message, ERRCODE = '22023';
END $$;

-- Text the file engine reads as a number: blanks around it allowed.
CREATE OR REPLACE FUNCTION public.sq_number(t text) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT CASE WHEN $1 ~ '^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\s*$'
            THEN btrim($1, E' \t\n\r\f\v')::double precision END
$$;

-- A real number as the file engine writes it as text.
CREATE OR REPLACE FUNCTION public.sq_real_text(v double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT CASE WHEN $1::text ~ '^-?[0-9]+$' THEN $1::text || '.0' ELSE $1::text END
$$;

-- A real number joined to text with ||: the file engine writes it with 15
-- significant digits and always a decimal point (5.0, 1.0e+15), the server
-- as short as it can (5, 1e+15).
CREATE OR REPLACE FUNCTION public.sq_real_in_text(v double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE SET extra_float_digits = 0 AS $$
DECLARE t text := v::text;
BEGIN
  IF t ~ '^-?[0-9]+$' THEN RETURN t || '.0'; END IF;
  RETURN regexp_replace(t, '^(-?[0-9]+)e', '\1.0e');
END $$;
CREATE OR REPLACE FUNCTION public.sq_real_concat(a double precision, b text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT public.sq_real_in_text($1) || $2 $$;
CREATE OR REPLACE FUNCTION public.sq_concat_real(a text, b double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 || public.sq_real_in_text($2) $$;
-- A real number beside a whole one; two of one type are left to the server,
-- which would otherwise read a literal beside them as a number.
CREATE OR REPLACE FUNCTION public.sq_real_concat(a double precision, b bigint) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT public.sq_real_in_text($1) || $2::text $$;
CREATE OR REPLACE FUNCTION public.sq_concat_real(a bigint, b double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text || public.sq_real_in_text($2) $$;
-- Exact numbers (whole ones, a sum of them) keep their plain text: without
-- these the real ones above, of the preferred numeric type, would take them.
CREATE OR REPLACE FUNCTION public.sq_exact_concat(a bigint, b text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text || $2 $$;
CREATE OR REPLACE FUNCTION public.sq_concat_exact(a text, b bigint) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 || $2::text $$;
CREATE OR REPLACE FUNCTION public.sq_exact_concat(a integer, b text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text || $2 $$;
CREATE OR REPLACE FUNCTION public.sq_concat_exact(a text, b integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 || $2::text $$;
CREATE OR REPLACE FUNCTION public.sq_exact_concat(a numeric, b text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text || $2 $$;
CREATE OR REPLACE FUNCTION public.sq_concat_exact(a text, b numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 || $2::text $$;
-- Found before the server's own "anynonarray || text": an exact type wins.
DO $$
DECLARE
  pair text[];
BEGIN
  FOREACH pair SLICE 1 IN ARRAY ARRAY[
      ['double precision', 'text', 'sq_real_concat'], ['text', 'double precision', 'sq_concat_real'],
      ['double precision', 'bigint', 'sq_real_concat'], ['bigint', 'double precision', 'sq_concat_real'],
      ['bigint', 'text', 'sq_exact_concat'], ['text', 'bigint', 'sq_concat_exact'],
      ['integer', 'text', 'sq_exact_concat'], ['text', 'integer', 'sq_concat_exact'],
      ['numeric', 'text', 'sq_exact_concat'], ['text', 'numeric', 'sq_concat_exact']] LOOP
    IF to_regoperator(format('public.||(%s,%s)', pair[1], pair[2])) IS NULL THEN
      EXECUTE format('CREATE OPERATOR public.|| (LEFTARG = %s, RIGHTARG = %s, FUNCTION = public.%s)',
                     pair[1], pair[2], pair[3]);
    END IF;
  END LOOP;
END $$;

-- An amount at currency scale: one already at scale stays, any other is
-- rounded at four decimals, a tie away from zero, on the 15 significant
-- digits a double holds. Not STRICT, nor are ccur() and int() of a real
-- built on it: the planner writes a STRICT function's body into the
-- statement only when that body is strict itself, which a CASE is not, and
-- a call per value costs several times the rounding. A null gives null all
-- the same.
CREATE OR REPLACE FUNCTION public.sq_currency(v double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN round($1 * 10000) / 10000 = $1 THEN $1 + 0
            ELSE round($1::numeric, 4)::double precision END
$$;

CREATE OR REPLACE FUNCTION public.sq_ccur(v double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT public.sq_currency($1) $$;
CREATE OR REPLACE FUNCTION public.sq_ccur(v bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION public.sq_ccur(v text) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN $1 IS NOT NULL THEN coalesce(public.sq_currency(public.sq_number($1)),
  public.sq_fail('ccur: ''' || $1 || ''' is not a number')::double precision) END
$$;

-- int(): toward minus infinity, taken at currency scale first (0.57 * 100 is 57).
CREATE OR REPLACE FUNCTION public.sq_int(v double precision) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT floor(public.sq_currency($1))::bigint $$;
CREATE OR REPLACE FUNCTION public.sq_int(v bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION public.sq_int(v text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN $1 IS NOT NULL THEN coalesce(public.sq_int(public.sq_number($1)),
  public.sq_fail('int: ''' || $1 || ''' is not a number')::bigint) END
$$;

-- The old engine's true is -1.
CREATE OR REPLACE FUNCTION public.sq_isnull(v anyelement) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $1 IS NULL THEN -1 ELSE 0 END $$;
-- Literals and parameters come untyped: these take them as text.
CREATE OR REPLACE FUNCTION public.sq_isnull(v text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $1 IS NULL THEN -1 ELSE 0 END $$;

-- A date as people type it: yyyy-M-d or yyyy/M/d, then H:mm[:ss]; NULL when
-- it is none, or no day of the calendar.
CREATE OR REPLACE FUNCTION public.sq_jet_time_typed(t text) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT CASE
  WHEN m IS NULL OR m[1]::int < 1 OR m[3]::int NOT BETWEEN 1 AND 12 OR m[4]::int < 1 THEN NULL
  WHEN m[4]::int > extract(day FROM make_date(m[1]::int, m[3]::int, 1) + interval '1 month - 1 day') THEN NULL
  WHEN coalesce(m[5]::int, 0) > 23 OR coalesce(m[6]::int, 0) > 59 OR coalesce(m[7]::int, 0) > 59 THEN NULL
  ELSE make_timestamp(m[1]::int, m[3]::int, m[4]::int, coalesce(m[5]::int, 0), coalesce(m[6]::int, 0),
                      coalesce(m[7]::int, 0)) END
FROM regexp_match(btrim($1, E' \t\n\r\f\v'),
  '^([0-9]{4})([-/])([0-9]{1,2})\2([0-9]{1,2})(?: ([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$') AS m
$$;
-- The same for any text. The dates the tables keep (yyyy-MM-dd, then
-- HH:mm:ss) are read by plain expressions, without the call above: the
-- planner writes this function into the statement, where a call for each
-- row of a report's year of lines cost seconds. Every month has a 28th:
-- only a later day is held to its month's length, which costs the most.
CREATE OR REPLACE FUNCTION public.sq_jet_time(t text) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE
  WHEN $1 !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?$' THEN public.sq_jet_time_typed($1)
  WHEN substr($1, 1, 4)::int < 1 OR substr($1, 6, 2)::int NOT BETWEEN 1 AND 12 OR substr($1, 9, 2)::int < 1 THEN NULL
  WHEN substr($1, 9, 2) > '28' AND substr($1, 9, 2)::int >
       extract(day FROM make_date(substr($1, 1, 4)::int, substr($1, 6, 2)::int, 1) + interval '1 month - 1 day')
    THEN NULL
  WHEN length($1) = 10 THEN make_timestamp(substr($1, 1, 4)::int, substr($1, 6, 2)::int, substr($1, 9, 2)::int, 0, 0, 0)
  WHEN substr($1, 12, 2)::int > 23 OR substr($1, 15, 2)::int > 59 OR substr($1, 18, 2)::int > 59 THEN NULL
  ELSE make_timestamp(substr($1, 1, 4)::int, substr($1, 6, 2)::int, substr($1, 9, 2)::int, substr($1, 12, 2)::int,
                      substr($1, 15, 2)::int, substr($1, 18, 2)::int) END
$$;

-- As dates are kept: the bare date at midnight, else date and time.
CREATE OR REPLACE FUNCTION public.sq_jet_text(ts timestamp) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT CASE WHEN $1::time < '00:00:01' THEN to_char($1, 'YYYY-MM-DD')
            ELSE to_char($1, 'YYYY-MM-DD HH24:MI:SS') END
$$;

CREATE OR REPLACE FUNCTION public.sq_jet_date_arg(fn text, t text) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT coalesce(public.sq_jet_time($2), public.sq_fail($1 || ': ''' || $2 || ''' is not a date')::timestamp)
$$;

-- The shop's wall clock, read afresh at each call.
CREATE OR REPLACE FUNCTION public.sq_now() RETURNS text
LANGUAGE sql VOLATILE PARALLEL SAFE AS $$
SELECT public.sq_jet_text(date_trunc('second', clock_timestamp()::timestamp))
$$;

CREATE OR REPLACE FUNCTION public.sq_cdate(t text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT public.sq_jet_text(public.sq_jet_date_arg('cdate', $1)) $$;

-- 1 = Sunday .. 7 = Saturday.
CREATE OR REPLACE FUNCTION public.sq_weekday(t text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT extract(dow FROM public.sq_jet_date_arg('weekday', $1))::integer + 1
$$;

-- Boundaries crossed from a to b: days by calendar date, hours by the
-- clock's hour, weeks ('ww') by Sundays; dates carry no time zone.
CREATE OR REPLACE FUNCTION public.sq_datediff(unit text, a text, b text) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  x timestamp;
  y timestamp;
  u text := lower(unit);
  days bigint;
  sx bigint;
  sy bigint;
BEGIN
  IF unit IS NULL OR a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
  x := public.sq_jet_date_arg('datediff', a);
  y := public.sq_jet_date_arg('datediff', b);
  days := y::date - x::date;
  IF u IN ('d', 'y') THEN RETURN days; END IF;
  IF u = 'w' THEN RETURN days / 7; END IF;
  IF u = 'ww' THEN
    RETURN (y::date - date '2000-01-01' + 2451546) / 7 - (x::date - date '2000-01-01' + 2451546) / 7;
  END IF;
  IF u = 'm' THEN
    RETURN (extract(year FROM y) * 12 + extract(month FROM y)) - (extract(year FROM x) * 12 + extract(month FROM x));
  END IF;
  IF u = 'yyyy' THEN RETURN extract(year FROM y) - extract(year FROM x); END IF;
  sx := (x::date - date '2000-01-01' + 2451545)::bigint * 86400 + extract(epoch FROM x::time)::bigint;
  sy := (y::date - date '2000-01-01' + 2451545)::bigint * 86400 + extract(epoch FROM y::time)::bigint;
  IF u = 'h' THEN RETURN sy / 3600 - sx / 3600; END IF;
  IF u = 'n' THEN RETURN sy / 60 - sx / 60; END IF;
  IF u = 's' THEN RETURN sy - sx; END IF;
  PERFORM public.sq_fail('datediff: unknown interval ''' || u || '''');
  RETURN NULL;
END $$;

-- Months and years keep the day, the month's last day when it has no such day.
CREATE OR REPLACE FUNCTION public.sq_dateadd(unit text, n double precision, d text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  t timestamp;
  u text := lower(unit);
  k bigint;
BEGIN
  IF unit IS NULL OR n IS NULL OR d IS NULL THEN RETURN NULL; END IF;
  t := public.sq_jet_date_arg('dateadd', d);
  k := round(n)::bigint;  -- a half to even, as the count is converted
  t := CASE u WHEN 'd' THEN t + k * interval '1 day'
              WHEN 'm' THEN t + k * interval '1 month'
              WHEN 'yyyy' THEN t + k * interval '1 year'
              WHEN 'h' THEN t + k * interval '1 hour'
              WHEN 'n' THEN t + k * interval '1 minute'
              WHEN 's' THEN t + k * interval '1 second' END;
  IF t IS NULL THEN PERFORM public.sq_fail('dateadd: unknown interval ''' || u || ''''); END IF;
  RETURN public.sq_jet_text(t);
END $$;

-- format() of a date by a picture: yyyy year, yy its last two digits, y the
-- day of the year; m month, or the minute after an hour; d day, h hour,
-- n minute, s second; doubled letters pad to two digits; anything else as
-- it stands. Given as the server's own date template, worked out once for a
-- statement's picture.
CREATE OR REPLACE FUNCTION public.sq_format_template(picture text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
  out text := '';
  last_field text := '';
  i int := 1;
  n int := length(picture);
  c text;
  run int;
BEGIN
  WHILE i <= n LOOP
    c := lower(substr(picture, i, 1));
    run := 1;
    WHILE i + run <= n AND lower(substr(picture, i + run, 1)) = c LOOP run := run + 1; END LOOP;
    out := out || CASE
      WHEN c = 'y' THEN CASE WHEN run >= 3 THEN 'YYYY' WHEN run = 2 THEN 'YY' ELSE 'FMDDD' END
      WHEN c = 'm' AND last_field = 'h' THEN CASE WHEN run >= 2 THEN 'MI' ELSE 'FMMI' END
      WHEN c = 'm' THEN CASE WHEN run >= 2 THEN 'MM' ELSE 'FMMM' END
      WHEN c = 'd' THEN CASE WHEN run >= 2 THEN 'DD' ELSE 'FMDD' END
      WHEN c = 'h' THEN CASE WHEN run >= 2 THEN 'HH24' ELSE 'FMHH24' END
      WHEN c = 'n' THEN CASE WHEN run >= 2 THEN 'MI' ELSE 'FMMI' END
      WHEN c = 's' THEN CASE WHEN run >= 2 THEN 'SS' ELSE 'FMSS' END
      ELSE '"' || replace(replace(substr(picture, i, run), '\', '\\'), '"', '\"') || '"' END;
    IF c IN ('y', 'm', 'd', 'h', 'n', 's') THEN last_field := c; END IF;
    i := i + run;
  END LOOP;
  RETURN out;
END $$;
-- STABLE as the server's to_char() is, and not STRICT (to_char gives NULL
-- for NULL by itself): so the planner writes it into the statement, with
-- the template worked out once, instead of a call for each row.
CREATE OR REPLACE FUNCTION public.sq_format_date(ts timestamp, picture text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT to_char($1, public.sq_format_template($2)) $$;

-- The placeholders of one section of a number picture.
CREATE OR REPLACE FUNCTION public.sq_format_layout(section text, OUT int_places int, OUT min_int int,
                                                   OUT min_dec int, OUT max_dec int, OUT grouped boolean)
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
  i int := 1;
  n int := length(section);
  c text;
  q int;
  first_zero int := -1;
  after_point boolean := false;
  decimals int := 0;
BEGIN
  int_places := 0; min_dec := 0; max_dec := 0; grouped := false;
  WHILE i <= n LOOP
    c := substr(section, i, 1);
    IF c IN ('"', '''') THEN
      q := strpos(substr(section, i + 1), c);
      i := CASE WHEN q = 0 THEN n + 1 ELSE i + q + 1 END;
      CONTINUE;
    ELSIF c = '.' THEN after_point := true;
    ELSIF c = ',' THEN grouped := true;
    ELSIF c IN ('0', '#') THEN
      IF after_point THEN
        decimals := decimals + 1;
        IF c = '0' THEN min_dec := decimals; END IF;
        max_dec := decimals;
      ELSE
        IF c = '0' AND first_zero < 0 THEN first_zero := int_places; END IF;
        int_places := int_places + 1;
      END IF;
    END IF;
    i := i + 1;
  END LOOP;
  min_int := CASE WHEN first_zero < 0 THEN 0 ELSE int_places - first_zero END;
END $$;

-- A number by a picture such as "0.00", "#,##0.00" or "0.####": '0' a digit
-- always shown, '#' one shown when significant, ',' thousands groups, quoted
-- text as it stands, a tie rounded away from zero; ';' sections for
-- positives, negatives (shown without the sign) and zero.
CREATE OR REPLACE FUNCTION public.sq_format_number(picture text, value double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
  sections text[] := '{}';
  start int := 1;
  i int := 1;
  n int := length(picture);
  c text;
  q int;
  section text;
  minus boolean;
  l record;
  r numeric;
  int_digits text;
  frac text;
  int_count int;
  decimals int;
  out text;
  after_point boolean := false;
  int_seen int := 0;
  dec_seen int := 0;
  digit int;
  k int;
BEGIN
  IF value = 'NaN'::double precision THEN RETURN 'nan'; END IF;
  IF value = 'Infinity'::double precision THEN RETURN 'inf'; END IF;
  IF value = '-Infinity'::double precision THEN RETURN '-inf'; END IF;
  IF picture = '' THEN RETURN trim_scale(value::numeric)::text; END IF;
  WHILE i <= n LOOP
    c := substr(picture, i, 1);
    IF c IN ('"', '''') THEN
      q := strpos(substr(picture, i + 1), c);
      i := CASE WHEN q = 0 THEN n + 1 ELSE i + q + 1 END;
    ELSIF c = ';' THEN
      sections := sections || substr(picture, start, i - start);
      i := i + 1;
      start := i;
    ELSE
      i := i + 1;
    END IF;
  END LOOP;
  sections := sections || substr(picture, start);
  n := cardinality(sections);
  IF value < 0 THEN
    section := CASE WHEN n > 1 AND sections[2] <> '' THEN sections[2] ELSE sections[1] END;
  ELSIF value = 0 THEN
    section := CASE WHEN n > 2 AND sections[3] <> '' THEN sections[3] ELSE sections[1] END;
  ELSE
    section := sections[1];
  END IF;
  minus := value < 0 AND NOT (n > 1 AND sections[2] <> '');
  l := public.sq_format_layout(section);
  r := round(abs(value)::numeric, l.max_dec);
  IF r = 0 THEN
    -- Rounded to nothing: shown as zero, never as "-0".
    section := CASE WHEN n > 2 AND sections[3] <> '' THEN sections[3] ELSE sections[1] END;
    l := public.sq_format_layout(section);
    minus := false;
  END IF;
  int_digits := CASE WHEN r >= 1 THEN trunc(r)::text ELSE '' END;
  frac := coalesce(substring(trim_scale(r)::text FROM '\.([0-9]+)$'), '');
  IF length(int_digits) < l.min_int THEN int_digits := repeat('0', l.min_int - length(int_digits)) || int_digits; END IF;
  int_count := length(int_digits);
  decimals := greatest(l.min_dec, least(length(frac), l.max_dec));
  out := CASE WHEN minus THEN '-' ELSE '' END;
  i := 1;
  n := length(section);
  WHILE i <= n LOOP
    c := substr(section, i, 1);
    IF c IN ('"', '''') THEN
      q := strpos(substr(section, i + 1), c);
      IF q = 0 THEN
        out := out || substr(section, i + 1);
        i := n + 1;
      ELSE
        out := out || substr(section, i + 1, q - 1);
        i := i + q + 1;
      END IF;
      CONTINUE;
    ELSIF c = '.' AND NOT after_point THEN
      after_point := true;
      IF l.int_places = 0 THEN
        FOR k IN 0 .. int_count - 1 LOOP
          out := out || substr(int_digits, k + 1, 1);
          IF l.grouped AND int_count - 1 - k > 0 AND (int_count - 1 - k) % 3 = 0 THEN out := out || ','; END IF;
        END LOOP;
      END IF;
      IF decimals > 0 THEN out := out || '.'; END IF;
    ELSIF c IN ('0', '#') THEN
      IF after_point THEN
        IF dec_seen < decimals THEN out := out || coalesce(nullif(substr(frac, dec_seen + 1, 1), ''), '0'); END IF;
        dec_seen := dec_seen + 1;
      ELSE
        -- Placeholders are filled from the right; the first one also takes
        -- every digit the picture has no room for.
        digit := int_count - l.int_places + int_seen;
        FOR k IN greatest(CASE WHEN int_seen = 0 THEN 0 ELSE digit END, 0) .. digit LOOP
          out := out || substr(int_digits, k + 1, 1);
          IF l.grouped AND int_count - 1 - k > 0 AND (int_count - 1 - k) % 3 = 0 THEN out := out || ','; END IF;
        END LOOP;
        int_seen := int_seen + 1;
      END IF;
    ELSIF c NOT IN (',', '.') THEN
      out := out || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN out;
END $$;

CREATE OR REPLACE FUNCTION public.sq_is_date_picture(picture text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce($1, '') ~* '[ymdhns]' $$;

-- format(value, picture): a date picture shows a date (a text that is no
-- date as it is), any other picture a number (a text that is none as it is).
-- STABLE as sq_format_date is, so that the planner writes them both into
-- the statement.
CREATE OR REPLACE FUNCTION public.sq_format(v text, picture text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT CASE WHEN $1 IS NULL THEN NULL
            WHEN public.sq_is_date_picture($2)
              THEN coalesce(public.sq_format_date(public.sq_jet_time($1), $2), $1)
            ELSE coalesce(public.sq_format_number(coalesce($2, ''), public.sq_number($1)), $1) END
$$;
CREATE OR REPLACE FUNCTION public.sq_format(v double precision, picture text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT CASE WHEN $1 IS NULL THEN NULL
            WHEN public.sq_is_date_picture($2) THEN public.sq_format(public.sq_real_text($1), $2)
            ELSE public.sq_format_number(coalesce($2, ''), $1) END
$$;
CREATE OR REPLACE FUNCTION public.sq_format(v bigint, picture text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT public.sq_format($1::text, $2) $$;

-- The file engine's own functions.
CREATE OR REPLACE FUNCTION public.sq_ifnull(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT coalesce($1, $2) $$;
CREATE OR REPLACE FUNCTION public.sq_iif(c boolean, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $1 THEN $2 ELSE $3 END $$;
CREATE OR REPLACE FUNCTION public.sq_iif(c double precision, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $1 <> 0 THEN $2 ELSE $3 END $$;
-- Case matters here, on a column without case too.
CREATE OR REPLACE FUNCTION public.sq_instr(a text, b text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT strpos($1, $2) $$;

-- max and min of several values: NULL when any of them is.
CREATE OR REPLACE FUNCTION public.sq_max(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $1 IS NOT NULL AND $2 IS NOT NULL THEN greatest($1, $2) END $$;
CREATE OR REPLACE FUNCTION public.sq_max(a anycompatible, b anycompatible, c anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN $1 IS NOT NULL AND $2 IS NOT NULL AND $3 IS NOT NULL THEN greatest($1, $2, $3) END $$;
CREATE OR REPLACE FUNCTION public.sq_max(a anycompatible, b anycompatible, c anycompatible, d anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN $1 IS NOT NULL AND $2 IS NOT NULL AND $3 IS NOT NULL AND $4 IS NOT NULL
            THEN greatest($1, $2, $3, $4) END $$;
CREATE OR REPLACE FUNCTION public.sq_min(a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $1 IS NOT NULL AND $2 IS NOT NULL THEN least($1, $2) END $$;
CREATE OR REPLACE FUNCTION public.sq_min(a anycompatible, b anycompatible, c anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN $1 IS NOT NULL AND $2 IS NOT NULL AND $3 IS NOT NULL THEN least($1, $2, $3) END $$;
CREATE OR REPLACE FUNCTION public.sq_min(a anycompatible, b anycompatible, c anycompatible, d anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN $1 IS NOT NULL AND $2 IS NOT NULL AND $3 IS NOT NULL AND $4 IS NOT NULL
            THEN least($1, $2, $3, $4) END $$;

-- round(x, n): a tie away from zero, always a real number; n below 0 is 0.
CREATE OR REPLACE FUNCTION public.sq_round(x double precision, n bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT CASE WHEN abs($1) > 4503599627370496 OR $1 <> $1 THEN $1
            WHEN $2 <= 0 THEN trunc($1 + CASE WHEN $1 < 0 THEN -0.5 ELSE 0.5 END)
            ELSE round($1::numeric, least($2, 30)::int)::double precision END
$$;
CREATE OR REPLACE FUNCTION public.sq_round(x double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT public.sq_round($1, 0) $$;

CREATE OR REPLACE FUNCTION public.sq_typeof(v anyelement) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN $1 IS NULL THEN 'null'
            WHEN pg_typeof($1) IN ('bigint'::regtype, 'integer'::regtype, 'smallint'::regtype, 'boolean'::regtype) THEN 'integer'
            WHEN pg_typeof($1) IN ('double precision'::regtype, 'real'::regtype, 'numeric'::regtype) THEN 'real'
            WHEN pg_typeof($1) = 'bytea'::regtype THEN 'blob'
            ELSE 'text' END
$$;
CREATE OR REPLACE FUNCTION public.sq_typeof(v text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN $1 IS NULL THEN 'null' ELSE 'text' END $$;

-- total(): a real sum, 0.0 over no rows.
CREATE OR REPLACE AGGREGATE public.sq_total(double precision) (
  SFUNC = float8pl, STYPE = double precision, INITCOND = '0', COMBINEFUNC = float8pl, PARALLEL = SAFE);

-- A value as the file engine writes it into text: a real one by its rule.
CREATE OR REPLACE FUNCTION public.sq_value_text(v anyelement) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN pg_typeof($1) = 'double precision'::regtype THEN public.sq_real_in_text($1::text::double precision)
            ELSE $1::text END
$$;
CREATE OR REPLACE FUNCTION public.sq_group_concat_step(s text, v anyelement, sep text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN $2 IS NULL THEN $1 WHEN $1 IS NULL THEN public.sq_value_text($2)
            ELSE $1 || coalesce($3, '') || public.sq_value_text($2) END
$$;
CREATE OR REPLACE FUNCTION public.sq_group_concat_step(s text, v anyelement) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT public.sq_group_concat_step($1, $2, ',') $$;
CREATE OR REPLACE AGGREGATE public.sq_group_concat(anyelement) (
  SFUNC = public.sq_group_concat_step, STYPE = text);
CREATE OR REPLACE AGGREGATE public.sq_group_concat(anyelement, text) (
  SFUNC = public.sq_group_concat_step, STYPE = text);

-- printf() for the conversions the SQL uses: %d %i %s %f %%, with the flags
-- '-' and '0', a width and a precision.
CREATE OR REPLACE FUNCTION public.sq_printf_core(fmt text, args text[]) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  out text := '';
  rest text := fmt;
  m text[];
  arg text;
  piece text;
  used int := 0;
  width int;
BEGIN
  IF fmt IS NULL THEN RETURN NULL; END IF;
  LOOP
    m := regexp_match(rest, '^([^%]*)%([-0]*)([0-9]*)(?:\.([0-9]+))?([disfg%])(.*)$', 's');
    IF m IS NULL THEN RETURN out || rest; END IF;
    out := out || m[1];
    rest := m[6];
    IF m[5] = '%' THEN out := out || '%'; CONTINUE; END IF;
    used := used + 1;
    arg := args[used];
    piece := CASE m[5]
      WHEN 's' THEN CASE WHEN m[4] IS NULL THEN coalesce(arg, '') ELSE left(coalesce(arg, ''), m[4]::int) END
      WHEN 'f' THEN round(coalesce(public.sq_number(arg), 0)::numeric, coalesce(m[4]::int, 6))::text
      WHEN 'g' THEN trim_scale(coalesce(public.sq_number(arg), 0)::numeric)::text
      ELSE trunc(coalesce(public.sq_number(arg), 0))::bigint::text END;
    width := coalesce(nullif(m[3], '')::int, 0);
    IF length(piece) < width THEN
      IF strpos(m[2], '-') > 0 THEN piece := rpad(piece, width);
      ELSIF strpos(m[2], '0') > 0 AND m[5] <> 's' THEN
        piece := CASE WHEN left(piece, 1) = '-' THEN '-' || lpad(substr(piece, 2), width - 1, '0')
                      ELSE lpad(piece, width, '0') END;
      ELSE piece := lpad(piece, width); END IF;
    END IF;
    out := out || piece;
  END LOOP;
END $$;
CREATE OR REPLACE FUNCTION public.sq_printf(fmt text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT public.sq_printf_core($1, '{}') $$;
CREATE OR REPLACE FUNCTION public.sq_printf(fmt text, a anyelement) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT public.sq_printf_core($1, ARRAY[$2::text]) $$;
CREATE OR REPLACE FUNCTION public.sq_printf(fmt text, a text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT public.sq_printf_core($1, ARRAY[$2]) $$;
CREATE OR REPLACE FUNCTION public.sq_printf(fmt text, a anyelement, b anycompatible) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT public.sq_printf_core($1, ARRAY[$2::text, $3::text]) $$;
CREATE OR REPLACE FUNCTION public.sq_printf(fmt text, a anyelement, b anycompatible, c anycompatible) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT public.sq_printf_core($1, ARRAY[$2::text, $3::text, $4::text]) $$;
CREATE OR REPLACE FUNCTION public.sq_printf(fmt text, a anyelement, b anycompatible, c anycompatible,
                                             d anycompatible) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT public.sq_printf_core($1, ARRAY[$2::text, $3::text, $4::text, $5::text]) $$;

-- A truth joined to text as the file engine writes it: 1 or 0.
CREATE OR REPLACE FUNCTION public.sq_truth_concat(a boolean, b text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::int::text || $2 $$;
CREATE OR REPLACE FUNCTION public.sq_concat_truth(a text, b boolean) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 || $2::int::text $$;
DO $$
BEGIN
  IF to_regoperator('public.||(boolean,text)') IS NULL THEN
    CREATE OPERATOR public.|| (LEFTARG = boolean, RIGHTARG = text, FUNCTION = public.sq_truth_concat);
  END IF;
  IF to_regoperator('public.||(text,boolean)') IS NULL THEN
    CREATE OPERATOR public.|| (LEFTARG = text, RIGHTARG = boolean, FUNCTION = public.sq_concat_truth);
  END IF;
END $$;

-- The file engine's time values: 'yyyy-MM-dd[ HH:mm[:ss[.fff]]]' (a day
-- past the month's end runs into the next month), 'HH:mm[:ss]', 'now'
-- (UTC), or a Julian day number; then modifiers: '±N days|hours|minutes|
-- seconds|months|years', 'start of day|month|year', 'localtime', 'utc'.
-- NULL for anything else.
CREATE OR REPLACE FUNCTION public.sq_from_julian(jd double precision) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT CASE WHEN $1 >= 0 AND $1 * 86400000 + 0.5 <= 464269060799999
            THEN timestamp '1970-01-01' + (trunc($1 * 86400000 + 0.5)::bigint - 210866760000000) * interval '1 millisecond' END
$$;

CREATE OR REPLACE FUNCTION public.sq_time_value(t text) RETURNS timestamp
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
  s text := btrim(t, E' \t\n\r\f\v');
  m text[];
BEGIN
  IF lower(s) = 'now' THEN RETURN date_trunc('milliseconds', clock_timestamp() AT TIME ZONE 'UTC'); END IF;
  m := regexp_match(s, '^(?:([0-9]{4})-([0-9]{2})-([0-9]{2}))?(?:(?:^|[ T]+)([0-9]{2}):([0-9]{2})(?::([0-9]{2}(?:\.[0-9]+)?))?)?$');
  IF m IS NULL OR (m[1] IS NULL AND m[4] IS NULL) THEN
    RETURN public.sq_from_julian(public.sq_number(s));
  END IF;
  IF m[1] IS NOT NULL AND (m[2]::int NOT BETWEEN 1 AND 12 OR m[3]::int NOT BETWEEN 1 AND 31) THEN RETURN NULL; END IF;
  IF m[4] IS NOT NULL AND (m[4]::int > 24 OR m[5]::int > 59 OR coalesce(m[6]::numeric, 0) >= 60) THEN RETURN NULL; END IF;
  RETURN CASE WHEN m[1] IS NULL THEN timestamp '2000-01-01'
              ELSE make_date(m[1]::int, m[2]::int, 1) + (m[3]::int - 1) END
         + coalesce(m[4]::int, 0) * interval '1 hour' + coalesce(m[5]::int, 0) * interval '1 minute'
         + round(coalesce(m[6]::numeric, 0), 3) * interval '1 second';
END $$;

CREATE OR REPLACE FUNCTION public.sq_modified(ts timestamp, mods text[]) RETURNS timestamp
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  modifier text;
  m text[];
  n numeric;
  months int;
BEGIN
  FOREACH modifier IN ARRAY coalesce(mods, '{}') LOOP
    EXIT WHEN ts IS NULL;
    IF modifier IS NULL THEN RETURN NULL; END IF;
    modifier := lower(btrim(modifier));
    IF modifier = 'localtime' THEN ts := (ts AT TIME ZONE 'UTC')::timestamp;
    ELSIF modifier = 'utc' THEN ts := ts::timestamptz AT TIME ZONE 'UTC';
    ELSIF modifier = 'start of day' THEN ts := date_trunc('day', ts);
    ELSIF modifier = 'start of month' THEN ts := date_trunc('month', ts);
    ELSIF modifier = 'start of year' THEN ts := date_trunc('year', ts);
    ELSE
      m := regexp_match(modifier, '^([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)) *(day|hour|minute|second|month|year)s?$');
      IF m IS NULL THEN RETURN NULL; END IF;
      n := m[1]::numeric;
      IF m[2] IN ('month', 'year') THEN
        -- The day is kept and runs into the next month when the month is shorter.
        months := trunc(n)::int * CASE WHEN m[2] = 'year' THEN 12 ELSE 1 END;
        months := extract(year FROM ts)::int * 12 + extract(month FROM ts)::int - 1 + months;
        ts := make_date(months / 12, months % 12 + 1, 1) + (extract(day FROM ts)::int - 1)
              + ts::time;
      ELSE
        ts := ts + round(n * CASE m[2] WHEN 'day' THEN 86400000 WHEN 'hour' THEN 3600000
                                       WHEN 'minute' THEN 60000 ELSE 1000 END) * interval '1 millisecond';
      END IF;
    END IF;
  END LOOP;
  RETURN ts;
END $$;

CREATE OR REPLACE FUNCTION public.sq_strftime_of(fmt text, ts timestamp) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  out text := '';
  i int := 1;
  c text;
  jd double precision;
BEGIN
  IF fmt IS NULL OR ts IS NULL THEN RETURN NULL; END IF;
  jd := (extract(epoch FROM ts) * 1000 + 210866760000000) / 86400000.0;
  WHILE i <= length(fmt) LOOP
    c := substr(fmt, i, 1);
    IF c <> '%' THEN out := out || c; i := i + 1; CONTINUE; END IF;
    c := substr(fmt, i + 1, 1);
    out := out || CASE c
      WHEN 'Y' THEN lpad(extract(year FROM ts)::int::text, 4, '0')
      WHEN 'm' THEN to_char(ts, 'MM') WHEN 'd' THEN to_char(ts, 'DD')
      WHEN 'H' THEN to_char(ts, 'HH24') WHEN 'M' THEN to_char(ts, 'MI') WHEN 'S' THEN to_char(ts, 'SS')
      WHEN 'f' THEN to_char(trunc(extract(second FROM ts), 3), 'FM00.000')
      WHEN 'j' THEN to_char(ts, 'DDD') WHEN 'w' THEN extract(dow FROM ts)::int::text
      WHEN 's' THEN floor(extract(epoch FROM ts))::bigint::text
      WHEN 'J' THEN public.sq_real_text(jd)
      WHEN '%' THEN '%' ELSE NULL END;
    IF out IS NULL THEN RETURN NULL; END IF;
    i := i + 2;
  END LOOP;
  RETURN out;
END $$;

CREATE OR REPLACE FUNCTION public.sq_strftime(fmt text, t text, VARIADIC mods text[] DEFAULT '{}') RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT public.sq_strftime_of($1, public.sq_modified(public.sq_time_value($2), $3))
$$;
CREATE OR REPLACE FUNCTION public.sq_strftime(fmt text, t double precision, VARIADIC mods text[] DEFAULT '{}')
RETURNS text LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT public.sq_strftime_of($1, public.sq_modified(public.sq_from_julian($2), $3))
$$;
CREATE OR REPLACE FUNCTION public.sq_datetime(t text, VARIADIC mods text[] DEFAULT '{}') RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT public.sq_strftime('%Y-%m-%d %H:%M:%S', $1, VARIADIC $2) $$;
CREATE OR REPLACE FUNCTION public.sq_datetime(t double precision, VARIADIC mods text[] DEFAULT '{}') RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT public.sq_strftime('%Y-%m-%d %H:%M:%S', $1, VARIADIC $2) $$;
-- date() alone is the shop's local date; with arguments, the file engine's.
CREATE OR REPLACE FUNCTION public.sq_date() RETURNS text
LANGUAGE sql VOLATILE PARALLEL SAFE AS $$ SELECT to_char(clock_timestamp()::timestamp, 'YYYY-MM-DD') $$;
CREATE OR REPLACE FUNCTION public.sq_date(t text, VARIADIC mods text[] DEFAULT '{}') RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT public.sq_strftime('%Y-%m-%d', $1, VARIADIC $2) $$;
CREATE OR REPLACE FUNCTION public.sq_date(t double precision, VARIADIC mods text[] DEFAULT '{}') RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT public.sq_strftime('%Y-%m-%d', $1, VARIADIC $2) $$;
CREATE OR REPLACE FUNCTION public.sq_julianday(t text, VARIADIC mods text[] DEFAULT '{}') RETURNS double precision
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT (extract(epoch FROM public.sq_modified(public.sq_time_value($1), $2)) * 1000 + 210866760000000)::double precision
       / 86400000
$$;
CREATE OR REPLACE FUNCTION public.sq_julianday(t double precision, VARIADIC mods text[] DEFAULT '{}')
RETURNS double precision LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT (extract(epoch FROM public.sq_modified(public.sq_from_julian($1), $2)) * 1000 + 210866760000000)::double precision
       / 86400000
$$;

-- json_each over an array: its elements in order (key from 0), a string as
-- its text, a number as written, a null as NULL.
-- Its values compare as the text columns they are matched with: without
-- regard to case.
CREATE OR REPLACE FUNCTION public.sq_json_each(j text) RETURNS TABLE(key bigint, value citext)
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE ROWS 20 AS $$
SELECT e.o - 1, (CASE json_typeof(e.v) WHEN 'null' THEN NULL WHEN 'string' THEN e.v #>> '{}' ELSE e.v::text END)::citext
FROM json_array_elements($1::json) WITH ORDINALITY AS e(v, o)
$$;
CREATE OR REPLACE FUNCTION public.sq_json_extract(j text, path text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT CASE jsonb_typeof(x) WHEN 'null' THEN NULL WHEN 'string' THEN x #>> '{}' ELSE x::text END
FROM jsonb_path_query_first($1::jsonb, $2::jsonpath) AS x
$$;

-- GLOB: * any run, ? one character, [...] and [^...] sets; case matters.
CREATE OR REPLACE FUNCTION public.sq_glob_regex(pattern text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
  out text := '^';
  i int := 1;
  n int := length(pattern);
  c text;
  k int;
BEGIN
  WHILE i <= n LOOP
    c := substr(pattern, i, 1);
    IF c = '*' THEN out := out || '.*';
    ELSIF c = '?' THEN out := out || '.';
    ELSIF c = '[' THEN
      k := i + 1;
      out := out || '[';
      IF substr(pattern, k, 1) = '^' THEN out := out || '^'; k := k + 1; END IF;
      IF substr(pattern, k, 1) = ']' THEN out := out || '\]'; k := k + 1; END IF;
      WHILE k <= n AND substr(pattern, k, 1) <> ']' LOOP
        c := substr(pattern, k, 1);
        out := out || CASE WHEN c IN ('\', '[', '^') THEN '\' || c ELSE c END;
        k := k + 1;
      END LOOP;
      IF k > n THEN RETURN '^[^\s\S]'; END IF;  -- an unclosed set matches nothing
      out := out || ']';
      i := k;
    ELSE
      out := out || regexp_replace(c, '([^[:alnum:]_ ])', '\\\1');
    END IF;
    i := i + 1;
  END LOOP;
  RETURN out || '$';
END $$;
CREATE OR REPLACE FUNCTION public.sq_glob(v text, pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 ~ public.sq_glob_regex($2) $$;
CREATE OR REPLACE FUNCTION public.sq_not_glob(v text, pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1 !~ public.sq_glob_regex($2) $$;
DO $$ BEGIN
  IF to_regoperator('public.#~#(text,text)') IS NULL THEN
    CREATE OPERATOR public.#~# (LEFTARG = text, RIGHTARG = text, FUNCTION = public.sq_glob);
  END IF;
  IF to_regoperator('public.#!~#(text,text)') IS NULL THEN
    CREATE OPERATOR public.#!~# (LEFTARG = text, RIGHTARG = text, FUNCTION = public.sq_not_glob);
  END IF;
END $$;

-- LIKE of a number: the file engine matches the number's text, a real
-- one as it writes it ("12.0"). The translator's LIKE is ILIKE, and the
-- server reads "ILIKE p ESCAPE e" as this operator on like_escape(p, e).
-- An integer of a count or a comparison has its own, or it would be read
-- as a real.
CREATE OR REPLACE FUNCTION public.sq_like(v bigint, pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text ILIKE $2 $$;
CREATE OR REPLACE FUNCTION public.sq_like(v integer, pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text ILIKE $2 $$;
CREATE OR REPLACE FUNCTION public.sq_like(v double precision, pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT public.sq_real_text($1) ILIKE $2 $$;
CREATE OR REPLACE FUNCTION public.sq_not_like(v bigint, pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text NOT ILIKE $2 $$;
CREATE OR REPLACE FUNCTION public.sq_not_like(v integer, pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT $1::text NOT ILIKE $2 $$;
CREATE OR REPLACE FUNCTION public.sq_not_like(v double precision, pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT public.sq_real_text($1) NOT ILIKE $2 $$;
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['bigint', 'integer', 'double precision'] LOOP
    IF to_regoperator(format('public.~~*(%s,text)', t)) IS NULL THEN
      EXECUTE format('CREATE OPERATOR public.~~* (LEFTARG = %s, RIGHTARG = text, FUNCTION = public.sq_like)', t);
    END IF;
    IF to_regoperator(format('public.!~~*(%s,text)', t)) IS NULL THEN
      EXECUTE format('CREATE OPERATOR public.!~~* (LEFTARG = %s, RIGHTARG = text, FUNCTION = public.sq_not_like)', t);
    END IF;
  END LOOP;
END $$;

-- The PINYIN order: GBK bytes, a character GBK lacks counted as '?'; NULL
-- first, as the file engine puts it.
CREATE OR REPLACE FUNCTION public.sq_pinyin_key(t text) RETURNS bytea
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
SELECT CASE WHEN $1 IS NULL THEN '\x'::bytea
            ELSE '\x01'::bytea || convert_to(regexp_replace($1, '[^)sql";

// Closes the bracket and finishes sq_pinyin_key. The "g" flag replaces each character outside the
// set, and this must happen before convert_to, which raises an error for a character GBK lacks.
// "A" gives the bytes 01 41, and an emoji becomes "?" and gives 01 3f. NULL gives no bytes at all,
// so the leading 01 is what sorts every text after it. The function is declared IMMUTABLE, so the
// server may keep its results in an index; after a change to the set, such an index has to be
// rebuilt.
const char kAfterGbkSet[] = R"sql(]', '?', 'g'), 'GBK') END
$$;
)sql";

}  // namespace

// Returns many statements in one text, so it has to be sent in a way that accepts several at once;
// a prepared statement takes only one. It can be run again on a database that has it: functions
// and aggregates are replaced, and operators are made only where to_regoperator finds none. Two
// rules follow for changes. CREATE OR REPLACE cannot alter a function's return type or rename its
// parameters, so that needs a DROP first. An operator that exists keeps the function it was made
// with, so a new entry in the operator tables reaches only databases without that operator.
QString serverFunctionsScript() {
    // Built once, on the first call, because the set costs a conversion for nearly every value
    // below 0x10000; C++ makes this initialisation of a local static happen once even when threads
    // race for it. The pieces are joined with plus signs and not through arg(), which leaves the
    // percent signs of the SQL alone. They are read as UTF-8, since a comment in the SQL holds a
    // character outside ASCII.
    static const QString script =
        QString::fromUtf8(kBeforeGbkSet) + gbkCharacterSet() + QString::fromUtf8(kAfterGbkSet);
    // The copy handed out shares its data with the static one until somebody changes it, so
    // repeated calls are cheap.
    return script;
}

// Each name here has at least one function or aggregate in the script under the same name with sq_
// before it, and the two must be kept in step: a name added here without its definition there
// would point at nothing on the server. Helpers such as sq_number, the functions behind the
// operators (sq_glob, sq_like) and the table function sq_json_each are not in the list.
const QStringList& serverFunctionNames() {
    // Behind one name may stand several overloads, chosen by argument type; an untyped literal
    // goes to the text one where there is one. They differ on bad input: ccur, int, cdate,
    // weekday, datediff and dateadd raise an error for text that is no number or date, strftime,
    // date, datetime and julianday give NULL, and format returns the text unchanged. As an example
    // of format, 1234.5 with the picture "#,##0.00" is rounded to two decimals, its four whole
    // digits fill the four places with a comma after the first, and the missing second decimal
    // becomes 0: 1,234.50.
    static const QStringList names = {
        QStringLiteral("ccur"),     QStringLiteral("cdate"),        QStringLiteral("date"),
        QStringLiteral("dateadd"),  QStringLiteral("datediff"),     QStringLiteral("datetime"),
        QStringLiteral("format"),   QStringLiteral("group_concat"), QStringLiteral("ifnull"),
        QStringLiteral("iif"),      QStringLiteral("instr"),        QStringLiteral("int"),
        QStringLiteral("isnull"),   QStringLiteral("json_extract"), QStringLiteral("julianday"),
        QStringLiteral("max"),      QStringLiteral("min"),          QStringLiteral("now"),
        QStringLiteral("printf"),   QStringLiteral("round"),        QStringLiteral("strftime"),
        QStringLiteral("total"),    QStringLiteral("typeof"),       QStringLiteral("weekday"),
    };
    // A reference to the one list made on the first call; it stays valid until the program ends,
    // and callers can read it without copying.
    return names;
}

}  // namespace db
